#pragma once
// Heap allocations counted by a benchmark program: Allocations.cpp replaces the
// global operator new of the program it is linked into (benchmarks only).

namespace tarvex::bench {

// How many times operator new has been called in this program so far.
long long allocationsSoFar();

}  // namespace tarvex::bench

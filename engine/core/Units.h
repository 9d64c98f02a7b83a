#pragma once
// The engine's units: the scale between scene pixels and physics metres, and
// durations counted in steps of the fixed-step loop (Engine::kStepMs).

namespace tarvex {

// The one scale between scene pixels and physics metres. A velocity of 1 is 1 m/s,
// so 10 pixels per second, with or without a physics world.
constexpr double kPixelsPerMetre = 10.0;

// The steps that a duration of `ms` covers, a started step counting whole, and no
// fewer than `minimum`. NaN and minus infinity give `minimum`; a duration beyond an
// int of steps (plus infinity too) gives the largest int, so it lasts "for ever".
int stepsFor(double ms, int minimum);

}  // namespace tarvex

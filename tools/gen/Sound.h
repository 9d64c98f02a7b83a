#pragma once
// Synthesized sound effects and music loops, written as 16-bit PCM mono WAV.

#include <cstdint>
#include <string>
#include <vector>

#include "Looks.h"

namespace tarvex::gen {

inline constexpr int kSampleRate = 44100;

// The samples of a sound. Music comes out as an exact loop: the last sample leads
// into the first as smoothly as any two neighbours inside the loop.
std::vector<std::int16_t> synthesize(const SoundLook& look);

// The bytes of a WAV file (RIFF, "fmt " PCM 1 channel 16 bit, "data").
std::string wavBytes(const std::vector<std::int16_t>& samples, int sampleRate = kSampleRate);

}  // namespace tarvex::gen

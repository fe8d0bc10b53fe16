#pragma once
// The game's sounds, made from tones and noise: 16-bit mono samples at 44100 Hz, the rate the
// mixer plays at, so that a clip needs no resampling when it first plays.
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

constexpr int kSampleRate = 44100;

struct SoundArt {
  std::string name;  // file name without ".wav"
  std::vector<int16_t> (*make)();
};

const std::vector<SoundArt>& Sounds();
// A RIFF WAVE file of the samples.
std::vector<uint8_t> WaveFile(const std::vector<int16_t>& samples);

}  // namespace artgen

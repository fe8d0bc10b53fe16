#pragma once
// The game's sounds, made from tones and noise: 16-bit mono samples at 22050 Hz.
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

constexpr int kSampleRate = 22050;

struct SoundArt {
  std::string name;  // file name without ".wav"
  std::vector<int16_t> (*make)();
};

const std::vector<SoundArt>& Sounds();
// A RIFF WAVE file of the samples.
std::vector<uint8_t> WaveFile(const std::vector<int16_t>& samples);

}  // namespace artgen

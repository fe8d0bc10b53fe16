#pragma once
// A small PCM WAV file (8-bit mono, silent) of a given length, for audio tests.
#include <cstdint>
#include <string>

namespace testsupport {

inline std::string WavBytes(double seconds, uint32_t rate = 8000) {
  uint32_t samples = uint32_t(seconds * rate);
  auto le32 = [](uint32_t v) {
    return std::string{char(v & 255), char(v >> 8 & 255), char(v >> 16 & 255), char(v >> 24 & 255)};
  };
  auto le16 = [](uint16_t v) { return std::string{char(v & 255), char(v >> 8 & 255)}; };
  std::string out = "RIFF" + le32(36 + samples) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                    le32(rate) + le32(rate) + le16(1) + le16(8) + "data" + le32(samples);
  out.append(samples, char(128));
  return out;
}

}  // namespace testsupport

#include "engine/assets/audio_clip.h"

#include <cstring>

namespace engine {

namespace {
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

bool Tag(const std::vector<uint8_t>& b, size_t at, const char* tag) {
  size_t n = std::strlen(tag);
  return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

// Walks the RIFF chunks for the byte rate ("fmt ") and the sample data size ("data").
double WavLength(const std::vector<uint8_t>& b) {
  uint32_t byteRate = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = Le32(b, at + 4);
    if (Tag(b, at, "fmt ") && size >= 16 && at + 8 + 12 <= b.size()) byteRate = Le32(b, at + 16);
    if (Tag(b, at, "data")) return byteRate ? double(size) / byteRate : -1;
    at += 8 + size + (size & 1);
  }
  return -1;
}

// The sample rate of the Vorbis identification packet over the granule position of the last
// page: two header reads, no decoding.
double OggLength(const std::vector<uint8_t>& b) {
  if (b.size() < 28) return -1;
  size_t packet = 27 + b[26];
  if (!Tag(b, packet, "\x01vorbis") || packet + 16 > b.size()) return -1;
  uint32_t rate = Le32(b, packet + 12);
  if (rate == 0) return -1;
  for (size_t at = b.size() - 14; at > 0; --at) {
    if (!Tag(b, at, "OggS")) continue;
    uint64_t granule = uint64_t(Le32(b, at + 6)) | uint64_t(Le32(b, at + 10)) << 32;
    return double(granule) / rate;
  }
  return -1;
}
}  // namespace

AudioClip::AudioClip(std::string name, AudioFormat format, double length,
                     std::vector<uint8_t> bytes)
    : Asset(std::move(name), AssetClass::AudioClip),
      format_(format),
      length_(length),
      bytes_(std::make_shared<const std::vector<uint8_t>>(std::move(bytes))) {}

std::unique_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::vector<uint8_t> bytes,
                                                std::string* error) {
  if (Tag(bytes, 0, "RIFF") && Tag(bytes, 8, "WAVE")) {
    double length = WavLength(bytes);
    return std::make_unique<AudioClip>(std::move(name), AudioFormat::Wav, length, std::move(bytes));
  }
  if (Tag(bytes, 0, "OggS")) {
    double length = OggLength(bytes);
    return std::make_unique<AudioClip>(std::move(name), AudioFormat::Ogg, length, std::move(bytes));
  }
  if (error) *error = "not a WAV or Ogg audio file";
  return nullptr;
}

}  // namespace engine

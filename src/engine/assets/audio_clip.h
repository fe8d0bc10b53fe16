#pragma once
// An audio clip kept as its encoded bytes (WAV or Ogg Vorbis); the mixer decodes it when it
// is played. The length comes from the headers, so loading a clip never decodes it. The bytes
// are shared, so that a decode on another thread keeps them while the clip goes.
#include "engine/assets/asset.h"

namespace engine {

enum class AudioFormat { Wav, Ogg };

class AudioClip : public Asset {
 public:
  AudioClip(std::string name, AudioFormat format, double length, std::vector<uint8_t> bytes);
  // nullptr with `error` set when the bytes are neither WAV nor Ogg.
  static std::unique_ptr<AudioClip> FromBytes(std::string name, std::vector<uint8_t> bytes,
                                              std::string* error);

  AudioFormat Format() const { return format_; }
  // Seconds; negative when the headers do not tell.
  double Length() const { return length_; }
  const std::vector<uint8_t>& Bytes() const { return *bytes_; }
  std::shared_ptr<const std::vector<uint8_t>> SharedBytes() const { return bytes_; }

 private:
  AudioFormat format_;
  double length_;
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

}  // namespace engine

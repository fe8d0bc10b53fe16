#pragma once
// An audio clip kept as its encoded bytes (WAV or Ogg Vorbis); the mixer decodes it when it
// is played. The length comes from the headers, so loading a clip never decodes it. A clip of
// a loose file reads only its headers when loaded and the rest when the mixer decodes it (on
// the mixer's worker for a long track), so that loading music costs no frame its read.
#include <functional>

#include "engine/assets/asset.h"

namespace engine {

enum class AudioFormat { Wav, Ogg };

class AudioClip : public Asset {
 public:
  static constexpr int64_t kMaxFileBytes = int64_t(256) << 20;

  // Where the encoded bytes are, as a value that another thread reads from after the clip
  // has gone: in memory, or in a file.
  struct Source {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    std::string path;  // when bytes is null
    size_t size = 0;
    // The bytes: those in memory, or the file's as it is now (at most kMaxFileBytes);
    // nullptr with `error` set when it cannot be read.
    std::shared_ptr<const std::vector<uint8_t>> Read(std::string* error) const;
  };

  AudioClip(std::string name, AudioFormat format, double length, Source source);
  // nullptr with `error` set when the bytes are neither WAV nor Ogg.
  static std::unique_ptr<AudioClip> FromBytes(std::string name, std::vector<uint8_t> bytes,
                                              std::string* error);
  // The same for the file at `path`, of which only the headers are read here.
  static std::unique_ptr<AudioClip> FromFile(std::string name, const std::string& path,
                                             std::string* error);

  AudioFormat Format() const { return format_; }
  // Seconds; negative when the headers do not tell.
  double Length() const { return length_; }
  const Source& Bytes() const { return source_; }

 private:
  AudioFormat format_;
  double length_;
  Source source_;
};

}  // namespace engine

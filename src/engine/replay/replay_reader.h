#pragma once
// Reads and checks a whole replay file before anything of it is used. A damaged file gives one
// line saying where: "FILE: line N: what is wrong".
#include <optional>
#include <string>

#include "engine/replay/replay_recording.h"

namespace engine {

class ReplayReader {
 public:
  // The recording, or nothing with `error` set. Files above `maxBytes` are refused.
  static std::optional<ReplayRecording> Read(const std::string& path, std::string* error,
                                             size_t maxBytes = size_t(1) << 30);
  // The same for the file's bytes; `name` goes in front of the error.
  static std::optional<ReplayRecording> Parse(const std::string& bytes, const std::string& name,
                                              std::string* error);
};

}  // namespace engine

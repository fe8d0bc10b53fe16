#pragma once
// Writes a replay file as the run goes: the header at Open, a line per frame, the end line at
// Finish. Each line is flushed, so a crash loses at most the frame it happened in.
#include <cstdio>
#include <map>
#include <string>

#include "engine/replay/replay_recording.h"

namespace engine {

class ReplayWriter {
 public:
  ReplayWriter() = default;
  ~ReplayWriter();
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  // False (with `error` set) when the file cannot be made.
  bool Open(const std::string& path, const ReplayHeader& header, std::string* error);
  // False once writing failed (the disk filled up); the reason is in Error().
  bool WriteFrame(const ReplayFrame& frame);
  bool Finish(uint64_t finalStateHash);
  const std::string& Error() const { return error_; }
  long Frames() const { return frames_; }

 private:
  bool WriteLine(const std::string& text);

  std::FILE* file_ = nullptr;
  std::string path_, error_;
  uint32_t crc_ = 0;
  long frames_ = 0;
  std::optional<double> lastStep_;
  std::map<int, bool> fingersDown_;
  std::vector<PointerSample> lastPointers_;
};

}  // namespace engine

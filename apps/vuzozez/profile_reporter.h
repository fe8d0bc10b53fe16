#pragma once
// The game's live frame profile for `--profile URL`: once a second of the frames' own time (a
// headless run: every 60 frames) it posts a summary of the phases (median, 99th percentile,
// maximum, mean; the slowest frame with its phases), the Lua memory and the live objects per
// class to URL, where the devserver plots them.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/profile/frame_profile.h"
#include "engine/profile/profile_window.h"

namespace engine {
class WebRequest;
}

namespace vuz {

class ProfileReporter {
 public:
  explicit ProfileReporter(std::string url);

  // The frame sink (FrameProfile::AddSink).
  void OnFrame(const engine::FrameTimes& frame);

  // The Lua collector's step of a profiled frame, so that its time is a phase of its own.
  static void CollectorStep();

 private:
  void Send();

  std::string url_;
  engine::ProfileWindow window_;
  double windowStart_ = -1;  // unscaled time
  int64_t sent_ = 0;
  int64_t skipped_ = 0;
  // One report on the way at a time: a slow server gets fewer reports, not a queue.
  std::shared_ptr<engine::WebRequest> inFlight_;
  bool warned_ = false;
};

}  // namespace vuz

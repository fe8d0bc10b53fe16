#pragma once
// The frames of one reporting window (a second of play), summed up: for each phase and for
// the frame's total the mean, median, 99th percentile and maximum in milliseconds, and the
// slowest frame with its phases, so that a hitch can be read.
#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/profile/frame_profile.h"

namespace engine {

class ProfileWindow {
 public:
  // Frames past this many still count towards the maxima and the slowest frame.
  static constexpr size_t kMaxFrames = 4096;

  void Add(const FrameTimes& frame);
  size_t Frames() const { return count_; }
  // {"frames", "total": {...}, "phases": {"input": {...}, ...}, "slowest": {...}}; empties
  // the window.
  nlohmann::ordered_json TakeSummary();

 private:
  std::vector<FrameTimes> frames_;
  FrameTimes slowest_;
  std::array<int64_t, kFramePhaseCount> maxNs_{};
  int64_t maxTotalNs_ = 0;
  size_t count_ = 0;
};

}  // namespace engine

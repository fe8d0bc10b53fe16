/*
 * Splits a frame's steady-clock time by charging the stretch since the last mark to the phase that
 * just ended. BeginFrame clears the record and sets the first mark, EndPhase moves the mark on,
 * and EndFrame passes the result to the sinks. Marks outside an open frame are ignored.
 */
#include "engine/profile/frame_profile.h"

#include <chrono>

namespace engine {

const char* FramePhaseName(FramePhase phase) {
  static constexpr const char* names[kFramePhaseCount] = {
      "input", "fixed",  "queue", "update",  "routines", "tweens", "late",
      "gui",   "render", "end",   "destroy", "gc",       "present"};
  size_t i = size_t(phase);
  // The names follow the enum's order; Count itself (13) gives "?".
  return i < kFramePhaseCount ? names[i] : "?";
}

int64_t FrameProfile::NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool FrameProfile::BeginFrame(int64_t frame) {
  if (open_) return false;
  open_ = true;
  current_ = FrameTimes{};
  current_.frame = frame;
  current_.startNs = lastMark_ = NowNs();
  return true;
}

void FrameProfile::EndPhase(FramePhase phase) {
  if (!open_) return;
  int64_t now = NowNs();
  // Adds, so a phase marked twice in one frame keeps both stretches.
  current_.phaseNs[size_t(phase)] += now - lastMark_;
  lastMark_ = now;
}

void FrameProfile::EndFrame() {
  if (!open_) return;
  // Closed before the sinks run, so they see FrameOpen() as false.
  open_ = false;
  current_.totalNs = NowNs() - current_.startNs;
  for (auto& sink : sinks_) sink(current_);
}

}  // namespace engine

#pragma once
// A Chrome trace-event file (chrome://tracing and Perfetto open it) of the first seconds of a
// run: every frame with its phases on one track, and the start-up's own spans (extraction,
// bundles, the Lua state, the game's start) on another. At most one recorder is active; without
// one, BeginSpan and EndSpan cost a test of a pointer.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/profile/frame_profile.h"

namespace engine {

class TraceRecorder {
 public:
  // Records for `seconds` of wall time from now, then writes `file` (or at Finish).
  TraceRecorder(std::string file, double seconds);
  ~TraceRecorder();
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  // A start-up span of the active recorder; spans of one name may not overlap.
  static void BeginSpan(std::string_view name);
  static void EndSpan(std::string_view name);

  // The frame sink (FrameProfile::AddSink).
  void OnFrame(const FrameTimes& frame);
  // Writes the file now unless it has been written; false with `error` when it cannot.
  bool Finish(std::string* error);
  bool Written() const { return written_; }

 private:
  struct Event {
    std::string name;
    int track;
    int64_t startNs;
    int64_t durationNs;
    int64_t frame;  // -1 for spans
  };
  struct OpenSpan {
    std::string name;
    int64_t startNs;
  };

  void Add(Event event);

  std::string file_;
  int64_t originNs_;
  int64_t endNs_;
  std::vector<Event> events_;
  std::vector<OpenSpan> open_;
  bool written_ = false;
};

// A start-up span for as long as it lives (a routine's frame too: it ends however the routine
// ends).
class TraceSpan {
 public:
  explicit TraceSpan(std::string_view name) : name_(name) { TraceRecorder::BeginSpan(name_); }
  ~TraceSpan() { TraceRecorder::EndSpan(name_); }
  TraceSpan(const TraceSpan&) = delete;
  TraceSpan& operator=(const TraceSpan&) = delete;

 private:
  std::string name_;
};

}  // namespace engine

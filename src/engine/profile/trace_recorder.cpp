/*
 * Buffers timed events in memory and writes them out once as trace JSON. Start-up spans arrive
 * through the static calls, which reach the recorder held in g_active; frames arrive through
 * OnFrame on the instance itself. Both end up in events_ until Finish turns them into JSON, either
 * when called directly or from the first frame that starts after the time limit. After that,
 * written_ makes further input a no-op.
 */
#include "engine/profile/trace_recorder.h"

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace engine {
namespace {

TraceRecorder* g_active = nullptr;
// Enough for minutes of frames; a recording past it keeps what came first.
constexpr size_t kMaxEvents = 500'000;
enum Track { kFrames = 1, kStartUp = 2 };

}  // namespace

TraceRecorder::TraceRecorder(std::string file, double seconds)
    : file_(std::move(file)),
      originNs_(FrameProfile::NowNs()),
      endNs_(originNs_ + int64_t(seconds * 1e9)) {
  // The first recorder keeps the slot; one created while it is taken receives frames but no spans.
  if (!g_active) g_active = this;
}

TraceRecorder::~TraceRecorder() {
  if (g_active == this) g_active = nullptr;
}

void TraceRecorder::BeginSpan(std::string_view name) {
  if (TraceRecorder* r = g_active; r && !r->written_)
    r->open_.push_back({std::string(name), FrameProfile::NowNs()});
}

void TraceRecorder::EndSpan(std::string_view name) {
  TraceRecorder* r = g_active;
  if (!r || r->written_) return;
  // Searches from the newest span back; a name that was never opened has no effect.
  for (size_t i = r->open_.size(); i-- > 0;) {
    if (r->open_[i].name != name) continue;
    int64_t start = r->open_[i].startNs;
    r->Add({std::string(name), kStartUp, start, FrameProfile::NowNs() - start, -1});
    // Erased from the middle if need be, since spans of different names may end in any order.
    r->open_.erase(r->open_.begin() + long(i));
    return;
  }
}

void TraceRecorder::Add(Event event) {
  if (events_.size() < kMaxEvents) events_.push_back(std::move(event));
}

void TraceRecorder::OnFrame(const FrameTimes& frame) {
  if (written_) return;
  // A frame that started before the limit is recorded whole, even if it ends after it; the one
  // that triggers the write is left out.
  if (frame.startNs > endNs_) {
    std::string error;
    if (!Finish(&error)) Log::Error(error);
    return;
  }
  Add({"frame", kFrames, frame.startNs, frame.totalNs, frame.frame});
  // The phases follow each other in order, each from where the one before ended.
  int64_t at = frame.startNs;
  // With a start of 1000 and phases of 300, 0 and 200 ns, events cover 1000 to 1300 and 1300 to
  // 1500; the empty phase gets none.
  for (size_t i = 0; i < kFramePhaseCount; ++i) {
    if (frame.phaseNs[i] <= 0) continue;
    Add({FramePhaseName(FramePhase(i)), kFrames, at, frame.phaseNs[i], -1});
    at += frame.phaseNs[i];
  }
}

bool TraceRecorder::Finish(std::string* error) {
  if (written_) return true;
  // Set before the write is tried, so recording stops even if it fails.
  written_ = true;
  using Json = nlohmann::ordered_json;
  Json events = Json::array();
  auto meta = [&](int track, const char* name) {
    events.push_back({{"name", "thread_name"},
                      {"ph", "M"},
                      {"pid", 1},
                      {"tid", track},
                      {"args", {{"name", name}}}});
  };
  meta(kFrames, "frames");
  meta(kStartUp, "start-up");
  for (const Event& e : events_) {
    // Times are microseconds from the recorder's creation: 2,500,000 ns becomes 2500.
    Json j = {{"name", e.name},
              {"cat", e.track == kFrames ? "frame" : "start-up"},
              {"ph", "X"},
              {"ts", double(e.startNs - originNs_) / 1e3},
              {"dur", double(e.durationNs) / 1e3},
              {"pid", 1},
              {"tid", e.track}};
    if (e.frame >= 0) j["args"] = {{"frame", e.frame}};
    events.push_back(std::move(j));
  }
  Json doc = {{"traceEvents", std::move(events)}, {"displayTimeUnit", "ms"}};
  events_.clear();
  // Spans still open at this point are dropped, as they have no duration.
  open_.clear();
  // Written beside and renamed, so a reader never sees half a file.
  std::string temp = file_ + ".part";
  {
    // The enclosing block closes the stream before the file is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << doc.dump();
    if (!out.flush()) {
      *error = "--trace " + file_ + ": cannot be written";
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), file_.c_str()) != 0) {
    *error = "--trace " + file_ + ": cannot be written";
    std::remove(temp.c_str());
    return false;
  }
  Log::Info("trace written to " + file_);
  return true;
}

}  // namespace engine

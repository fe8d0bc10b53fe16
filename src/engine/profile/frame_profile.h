#pragma once
// Where one frame's time goes, phase by phase. Whoever drives the frames opens and closes
// them; the loop marks the end of each of its phases. An engine without a profile attached
// (the default) reads no clock at all.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// In frame order. The loop marks Input to Destroy; the game adds the Lua collector's step
// and the presentation of the frame.
enum class FramePhase : uint8_t {
  Input,
  Fixed,  // fixed steps: physics and its callbacks
  Queue,  // completions from background threads
  Update,
  Routines,
  Tweens,
  Late,
  Gui,
  Render,
  EndOfFrame,
  Destroy,
  Collect,
  Present,
  Count
};
constexpr size_t kFramePhaseCount = size_t(FramePhase::Count);
const char* FramePhaseName(FramePhase phase);

struct FrameTimes {
  int64_t frame = 0;
  int64_t startNs = 0;  // steady clock
  std::array<int64_t, kFramePhaseCount> phaseNs{};
  int64_t totalNs = 0;  // open to close: the phases plus anything between no two marks
};

class FrameProfile {
 public:
  using Sink = std::function<void(const FrameTimes&)>;

  static int64_t NowNs();

  void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
  // Opens a frame unless one is open; true when this call opened it (and must close it).
  bool BeginFrame(int64_t frame);
  // The time since the last mark (or the frame's start) goes to `phase`.
  void EndPhase(FramePhase phase);
  // Closes the open frame and hands it to the sinks.
  void EndFrame();
  bool FrameOpen() const { return open_; }

 private:
  FrameTimes current_;
  int64_t lastMark_ = 0;
  bool open_ = false;
  std::vector<Sink> sinks_;
};

}  // namespace engine

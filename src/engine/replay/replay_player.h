#pragma once
// Plays a replay file's frames into a running engine (whose frames take the time step they are
// given, as headless ones do): each frame's time step, pause or resume, and input, in place of
// live input. Where the file has a state hash, the replayed scene's is compared with it and the
// first difference is logged.
#include <optional>

#include "engine/replay/replay_recording.h"

namespace engine {

class Engine;

class ReplayPlayer {
 public:
  ReplayPlayer(Engine& engine, ReplayRecording recording);

  bool Done() const { return next_ >= recording_.frames.size(); }
  void BeforeFrame();
  void AfterFrame();
  const ReplayRecording& Recording() const { return recording_; }
  // The frame (counted from 1) where the state hash first differed.
  std::optional<long> PartedAt() const { return partedAt_; }

 private:
  Engine& engine_;
  ReplayRecording recording_;
  size_t next_ = 0;
  std::optional<long> partedAt_;
};

}  // namespace engine

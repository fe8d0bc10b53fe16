#pragma once
// What makes a run of the game repeatable, wired from the run options: the seed (given, or
// from the clock, and logged), a recording of the run, or a replay in place of live input, and
// the scene's state hash every N frames.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "run_options.h"

namespace engine {
class Engine;
class ReplayPlayer;
class ReplayRecorder;
struct ReplayRecording;
}  // namespace engine

namespace vuz {

class RepeatableRun {
 public:
  // Reads the replay file of the options, if any (a problem is reported by Start).
  explicit RepeatableRun(const RunOptions& options);
  ~RepeatableRun();
  RepeatableRun(const RepeatableRun&) = delete;
  RepeatableRun& operator=(const RepeatableRun&) = delete;

  // The options as the run goes: a replay's screen is the recorded one.
  RunOptions Adjusted(RunOptions options) const;
  bool Replaying() const { return replaying_; }

  // Before anything draws: seeds the run and opens the recording. A problem is one line that
  // names the file, the place and the reason.
  std::optional<std::string> Start(engine::Engine& engine);
  // Once the game has started: the seed, and what is recorded or replayed. Said only then, so
  // that a start that fails says one line only.
  void LogStart();
  void BeforeFrame();
  void AfterFrame(long frames);
  // Right after the last frame: the recording's end and the final state hash. False when the
  // recording could not be written.
  bool Finish(long frames);
  bool Done() const;
  // Lets go of the engine, before it goes.
  void Detach();

 private:
  RunOptions options_;
  std::unique_ptr<engine::ReplayRecording> recording_;
  std::string readError_;
  std::vector<std::string> startLines_;
  bool replaying_ = false;
  engine::Engine* engine_ = nullptr;
  std::unique_ptr<engine::ReplayRecorder> recorder_;
  std::unique_ptr<engine::ReplayPlayer> player_;
  bool finished_ = false;
  bool recordingOk_ = true;
};

}  // namespace vuz

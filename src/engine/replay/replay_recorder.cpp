/*
 * Collects what reaches the game during a frame and writes it as one replay frame. Open installs
 * taps that fill frame_ while the frame runs, BeforeFrame empties it and notes a pause change, and
 * AfterFrame adds the time step and hash and writes it out.
 */
#include "engine/replay/replay_recorder.h"

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/replay/recorded_messages.h"
#include "engine/replay/replay_format.h"
#include "engine/replay/state_hash.h"
#include "engine/web/web_answers.h"

namespace engine {

ReplayRecorder::ReplayRecorder(Engine& engine, long hashEvery)
    : engine_(engine), hashEvery_(hashEvery) {}

// The taps hold `this`, so they must be gone before the object is.
ReplayRecorder::~ReplayRecorder() {
  Input::SetFrameTap({});
  engine_.Service<WebAnswers>().SetTap({});
  engine_.Service<RecordedMessages>().SetTap({});
}

bool ReplayRecorder::Open(const std::string& path, const ReplayHeader& header, std::string* error) {
  if (!writer_.Open(path, header, error)) return false;
  // The starting state is the baseline; only later changes are recorded.
  paused_ = engine_.Paused();
  Input::SetFrameTap([this](const FrameInput& input) { frame_.input = input; });
  engine_.Service<WebAnswers>().SetTap([this](const WebAnswer& a) { frame_.answers.push_back(a); });
  engine_.Service<RecordedMessages>().SetTap(
      [this](const RecordedMessage& m) { frame_.messages.push_back(m); });
  return true;
}

void ReplayRecorder::BeforeFrame() {
  // Must run before the frame's input arrives, or the reset would discard what the taps collected.
  frame_ = ReplayFrame{};
  if (engine_.Paused() != paused_) {
    paused_ = engine_.Paused();
    frame_.paused = paused_;
  }
}

bool ReplayRecorder::AfterFrame() {
  if (failed_ || ended_) return !failed_;
  frame_.timeStep = engine_.GetTime().unscaledDeltaTime;
  // With hashEvery 60, frames 60, 120 and so on get a hash; 0 or less turns hashes off.
  if (hashEvery_ > 0 && (writer_.Frames() + 1) % hashEvery_ == 0)
    frame_.stateHash = StateHash::Of(engine_);
  if (!writer_.WriteFrame(frame_)) {
    failed_ = true;
    Log::Error("recording stopped: " + writer_.Error());
    return false;
  }
  // A replay holds so many frames at most: the recording ends here, and the run goes on.
  if (size_t(writer_.Frames()) >= replay_format::kMaxFrames) {
    Log::Warning("recording ended after " + std::to_string(writer_.Frames()) +
                 " frames, the most a replay holds");
    return Finish();
  }
  return true;
}

bool ReplayRecorder::Finish() {
  // Taps are removed even after a failure; a repeated call writes no second end line.
  Input::SetFrameTap({});
  engine_.Service<WebAnswers>().SetTap({});
  engine_.Service<RecordedMessages>().SetTap({});
  if (failed_ || ended_) return !failed_;
  ended_ = true;
  if (!writer_.Finish(StateHash::Of(engine_))) {
    failed_ = true;
    Log::Error("recording not finished: " + writer_.Error());
    return false;
  }
  return true;
}

}  // namespace engine

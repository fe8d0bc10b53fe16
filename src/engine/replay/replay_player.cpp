/*
 * Feeds a recording into the engine one frame at a time and compares state hashes along the way.
 * The engine's loop has to call BeforeFrame and AfterFrame in pairs around each frame, since only
 * AfterFrame moves on to the next one.
 */
#include "engine/replay/replay_player.h"

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/replay/recorded_messages.h"
#include "engine/replay/state_hash.h"
#include "engine/web/web_answers.h"

namespace engine {

ReplayPlayer::ReplayPlayer(Engine& engine, ReplayRecording recording)
    : engine_(engine), recording_(std::move(recording)) {
  engine_.Service<WebAnswers>().SetReplaying(true);
  engine_.Service<RecordedMessages>().SetReplaying(true);
}

void ReplayPlayer::BeforeFrame() {
  if (Done()) return;
  ReplayFrame& f = recording_.frames[next_];
  engine_.GetTime().frameDelta = f.timeStep;
  if (f.paused) engine_.SetPaused(*f.paused);
  // The frame's input, messages and answers are moved out, so a frame can be played only once and
  // Recording() shows it emptied afterwards.
  Input::PlayFrame(std::move(f.input));
  engine_.Service<RecordedMessages>().Play(std::move(f.messages));
  // Settled in this frame's main-thread-queue phase, where the recorded answers came.
  for (WebAnswer& a : f.answers)
    engine_.Queue().Post(
        [answer = std::move(a)]() mutable { WebAnswers::Current().Deliver(std::move(answer)); });
}

void ReplayPlayer::AfterFrame() {
  if (Done()) return;
  const ReplayFrame& f = recording_.frames[next_++];
  std::optional<uint64_t> recorded = f.stateHash;
  // The last frame is checked against the end line's hash, even if it has none of its own.
  if (Done()) recorded = recording_.finalStateHash;
  // After the first difference no more hashes are computed, as later frames would most likely
  // differ too.
  if (!recorded || partedAt_) return;
  uint64_t now = StateHash::Of(engine_);
  if (now != *recorded) {
    partedAt_ = long(next_);
    Log::Warning("replay parts from the recording at frame " + std::to_string(next_) +
                 ": state hash " + StateHash::Hex(now) + ", recorded " + StateHash::Hex(*recorded));
  }
}

}  // namespace engine

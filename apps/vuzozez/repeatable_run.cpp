/*
 * Seeds a run and connects a recorder, a player or both to the engine's frames. A replay is read
 * in the constructor, so that Adjusted can supply its screen size before an engine exists; Start
 * then checks the package and moves the recording into the player. BeforeFrame and AfterFrame
 * bracket each frame, Finish closes the recording, and Detach must come before the engine is
 * destroyed.
 */
#include "repeatable_run.h"

#include "engine/assets/package_files_digest.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/math/random.h"
#include "engine/replay/replay_player.h"
#include "engine/replay/replay_reader.h"
#include "engine/replay/replay_recorder.h"
#include "engine/replay/state_hash.h"

namespace vuz {
namespace {

// A recording keeps a state hash this often when --state-hash-every does not say.
constexpr long kRecordedHashEvery = 60;

void LogStateHash(engine::Engine& engine, const std::string& where) {
  engine::Log::Info("state hash " + where + ": " +
                    engine::StateHash::Hex(engine::StateHash::Of(engine)));
}

}  // namespace

RepeatableRun::RepeatableRun(const RunOptions& options)
    : options_(options), replaying_(!options.replay.empty()) {
  if (!replaying_) return;
  auto recording = engine::ReplayReader::Read(options.replay, &readError_);
  if (recording) recording_ = std::make_unique<engine::ReplayRecording>(std::move(*recording));
}

RepeatableRun::~RepeatableRun() = default;

RunOptions RepeatableRun::Adjusted(RunOptions options) const {
  if (recording_) {
    options.screenWidth = recording_->header.screenWidth;
    options.screenHeight = recording_->header.screenHeight;
  }
  return options;
}

std::optional<std::string> RepeatableRun::Start(engine::Engine& engine) {
  engine_ = &engine;
  // Must come before the recording is moved into the player below, since Adjusted changes nothing
  // once recording_ is empty.
  options_ = Adjusted(options_);
  if (replaying_ && !recording_) return readError_;
  std::string digest;
  // The digest of the package files is needed just to stamp a recording or check a replay, so a
  // plain run skips the work.
  if (!options_.record.empty() || replaying_) {
    std::string error;
    auto d = engine::PackageFilesDigest(options_.package, &error);
    if (!d) return options_.package + ": package: " + error;
    digest = *d;
  }
  int64_t seed = options_.seed ? *options_.seed : engine::Random::ClockSeed();
  if (replaying_) {
    const engine::ReplayHeader& h = recording_->header;
    if (h.packageDigest != digest)
      return options_.replay + ": replay made for another package (package digest " +
             h.packageDigest + ", this package " + digest + ")";
    // The recorded seed wins over the option and the clock. It is copied first because h refers
    // into recording_, which the next lines move from and reset.
    seed = h.seed;
    player_ = std::make_unique<engine::ReplayPlayer>(engine, std::move(*recording_));
    recording_.reset();
  }
  engine::Random::SeedRun(seed);
  startLines_.push_back("seed " + std::to_string(seed));
  if (!options_.record.empty()) {
    // Recording during a replay is possible: the new file then gets the replay's seed and screen
    // size. Without a hash interval in the options, a recording uses 60 frames.
    recorder_ = std::make_unique<engine::ReplayRecorder>(
        engine, options_.stateHashEvery > 0 ? options_.stateHashEvery : kRecordedHashEvery);
    std::string error;
    if (!recorder_->Open(options_.record,
                         {seed, digest, options_.screenWidth, options_.screenHeight}, &error))
      return error;
    startLines_.push_back("recording into " + options_.record);
  }
  if (player_)
    startLines_.push_back("replaying " + options_.replay + ": " +
                          std::to_string(player_->Recording().frames.size()) + " frames");
  return std::nullopt;
}

void RepeatableRun::LogStart() {
  for (const std::string& line : startLines_) engine::Log::Info(line);
  startLines_.clear();
}

void RepeatableRun::BeforeFrame() {
  if (recorder_) recorder_->BeforeFrame();
  if (player_) player_->BeforeFrame();
}

void RepeatableRun::AfterFrame(long frames) {
  if (recorder_) recorder_->AfterFrame();
  if (player_) player_->AfterFrame();
  // With an interval of 60 this logs after frames 60, 120 and so on; 0 turns it off and also
  // guards the division.
  if (options_.stateHashEvery > 0 && frames % options_.stateHashEvery == 0)
    LogStateHash(*engine_, "at frame " + std::to_string(frames));
}

bool RepeatableRun::Finish(long frames) {
  // Calling again is harmless: the first result is returned, with no second closing or log line.
  // Before Start there is no engine to hash, and the answer is true.
  if (finished_ || !engine_) return recordingOk_;
  finished_ = true;
  if (recorder_) recordingOk_ = recorder_->Finish();
  if (player_) engine::Log::Info("replay done after " + std::to_string(frames) + " frames");
  if (recorder_ || player_ || options_.stateHashEvery > 0)
    LogStateHash(*engine_, "at the end, frame " + std::to_string(frames));
  return recordingOk_;
}

void RepeatableRun::Detach() {
  // Both were built on the engine, so they go while it still exists.
  recorder_.reset();
  player_.reset();
  engine_ = nullptr;
}

bool RepeatableRun::Done() const {
  // False without a player, so a run that replays nothing is not ended from here.
  return player_ && player_->Done();
}

}  // namespace vuz

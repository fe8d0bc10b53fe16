#pragma once
// A recorded play session as the replay file holds it: the run's seed, the package it was made
// for, the screen, and per frame its time step, what reached the input phase and, every few
// frames, the scene's state hash.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/replay/recorded_messages.h"
#include "engine/web/web_answers.h"

namespace engine {

struct ReplayHeader {
  int64_t seed = 0;
  std::string packageDigest;  // lower-case hexadecimal
  int screenWidth = 0, screenHeight = 0;
};

struct ReplayFrame {
  double timeStep = 1.0 / 60;
  std::optional<bool> paused;  // set on the frame where the application paused or resumed
  FrameInput input;
  std::vector<WebAnswer> answers;         // settled in this frame
  std::vector<RecordedMessage> messages;  // socket messages handed to the game in this frame
  std::optional<uint64_t> stateHash;      // of the scene after this frame
};

struct ReplayRecording {
  ReplayHeader header;
  std::vector<ReplayFrame> frames;
  uint64_t finalStateHash = 0;
};

}  // namespace engine

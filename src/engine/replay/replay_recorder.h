#pragma once
// Records a running engine into a replay file: per frame its time step, whether the
// application paused or resumed before it, what reached the input phase, and every
// `hashEvery` frames the state hash.
#include <optional>
#include <string>

#include "engine/replay/replay_writer.h"

namespace engine {

class Engine;

class ReplayRecorder {
 public:
  ReplayRecorder(Engine& engine, long hashEvery);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  bool Open(const std::string& path, const ReplayHeader& header, std::string* error);
  void BeforeFrame();
  // False once the file cannot be written any more (logged once).
  bool AfterFrame();
  // Writes the end line with the scene's state hash now; call it right after the last frame.
  bool Finish();

 private:
  Engine& engine_;
  long hashEvery_;
  ReplayWriter writer_;
  ReplayFrame frame_;
  bool paused_ = false;
  bool failed_ = false;
  bool ended_ = false;
};

}  // namespace engine

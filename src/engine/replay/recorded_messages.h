#pragma once
// Messages that reach the game from outside in real time (a socket peer's), as a recording
// keeps them: a recording taps each one in the frame it is handed to the game; a replay hands
// the recorded ones over in the same frames, and the source stays offline. One per engine.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

struct RecordedMessage {
  int id = 0;
  // Messages the game's own scripts queued that were handed over before this one in its
  // frame, so a replay puts it back among them in the same place.
  uint32_t after = 0;
  std::optional<std::vector<uint8_t>> bytes;  // none: the message had no buffer
  uint32_t readFrom = 0;                      // where in `bytes` the game's reading starts
};

class RecordedMessages {
 public:
  static RecordedMessages& Current();

  void SetTap(std::function<void(const RecordedMessage&)> tap) { tap_ = std::move(tap); }
  bool Tapping() const { return bool(tap_); }
  void Handed(const RecordedMessage& m) {
    if (tap_) tap_(m);
  }

  void SetReplaying(bool replaying) { replaying_ = replaying; }
  bool Replaying() const { return replaying_; }
  // Replay: the messages of the coming frame, then taken by the game's next hand-over.
  void Play(std::vector<RecordedMessage> messages);
  std::vector<RecordedMessage> Take();

 private:
  std::function<void(const RecordedMessage&)> tap_;
  bool replaying_ = false;
  std::deque<RecordedMessage> played_;
};

}  // namespace engine

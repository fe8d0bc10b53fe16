/*
 * Holds replayed messages between the player, which adds a frame's messages, and the game's
 * hand-over, which takes them all.
 */
#include "engine/replay/recorded_messages.h"

#include "engine/loop/engine.h"

namespace engine {

RecordedMessages& RecordedMessages::Current() {
  return Engine::Current().Service<RecordedMessages>();
}

// Appends, so messages not yet taken stay ahead of the new ones.
void RecordedMessages::Play(std::vector<RecordedMessage> messages) {
  for (RecordedMessage& m : messages) played_.push_back(std::move(m));
}

std::vector<RecordedMessage> RecordedMessages::Take() {
  std::vector<RecordedMessage> out(std::make_move_iterator(played_.begin()),
                                   std::make_move_iterator(played_.end()));
  played_.clear();
  return out;
}

}  // namespace engine

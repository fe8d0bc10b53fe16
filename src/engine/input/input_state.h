#pragma once
// The engine-wide state behind Input: the pending samples and the touches of this frame.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/input/input.h"

namespace engine {

struct InputState {
  std::deque<PointerSample> queued;
  std::optional<PointerSample> mouseFeed;  // latest window sample, kept until changed
  std::vector<PointerSample> frame;        // pointers of the current frame
  std::map<int, Touch> touches;            // by finger, of the current frame
  std::map<int, Vec2> lastPositions;
  Vec2 mousePosition;
  bool mouseDown = false, mouseWasDown = false;
  struct KeyEvent {
    KeyCode key;
    bool down;
  };
  std::deque<KeyEvent> keyEvents;  // not yet seen by an input phase
  size_t carriedKeyEvents = 0;     // of those, the ones a phase put off to the next
  std::function<void(const FrameInput&)> frameTap;
  std::optional<FrameInput> played;
  std::set<KeyCode> keysHeld, keysDown, keysUp;
  Input::PointerFilter pointerFilter;
  int lastFrame = -1;
};

}  // namespace engine

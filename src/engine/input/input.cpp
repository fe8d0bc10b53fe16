/*
 * Turns what the window, scripts or a replay hand in between frames into the touches, mouse state
 * and key sets the game reads. The feeding calls only store their input in the current engine's
 * InputState; BeginFrame, run once per frame, uses it up and rebuilds the frame's state, which the
 * getters look up. Keys are settled first, then ended touches are dropped, then one source of
 * pointer samples is chosen, recorded, filtered and applied. Until BeginFrame runs, the getters
 * still answer for the previous frame.
 */
#include "engine/input/input.h"

#include "engine/input/input_state.h"
#include "engine/loop/engine.h"

namespace engine {
namespace {
bool g_multiTouch = true;

InputState& TheInput() {
  return Engine::Current().Service<InputState>();
}

void UpdateTouch(InputState& s, const PointerSample& p) {
  auto last = s.lastPositions.find(p.fingerId);
  Touch t;
  t.fingerId = p.fingerId;
  t.position = p.position;
  auto prev = s.touches.find(p.fingerId);
  bool wasDown = prev != s.touches.end() && prev->second.phase != TouchPhase::Ended &&
                 prev->second.phase != TouchPhase::Canceled;
  if (p.down) {
    // Movement counts only from a sample that was already down, so a hovering mouse that presses
    // starts at zero. Down at (10, 10) and then at (13, 10) gives Began with no movement, then
    // Moved by (3, 0); a release there gives Ended with no movement.
    t.deltaPosition = wasDown && last != s.lastPositions.end() ? p.position - last->second : Vec2{};
    t.phase = !wasDown                    ? TouchPhase::Began
              : t.deltaPosition == Vec2{} ? TouchPhase::Stationary
                                          : TouchPhase::Moved;
  } else if (wasDown) {
    t.deltaPosition = last != s.lastPositions.end() ? p.position - last->second : Vec2{};
    t.phase = TouchPhase::Ended;
  } else {
    return;
  }
  s.touches[p.fingerId] = t;
}

// Applies the waiting key events in order. A release of a key pressed in this same frame,
// and everything after it for that key, waits for the next frame.
void UpdateKeys(InputState& s) {
  s.keysDown.clear();
  s.keysUp.clear();
  std::deque<InputState::KeyEvent> later;
  std::set<KeyCode> waiting;
  for (const InputState::KeyEvent& e : s.keyEvents) {
    // For a tap queued as press and release, the press is applied and the release put off; the
    // next phase starts with keysDown empty and applies it. A press of a key already held fails
    // the insert below and is dropped.
    if (waiting.contains(e.key) || (!e.down && s.keysDown.contains(e.key))) {
      waiting.insert(e.key);
      later.push_back(e);
    } else if (e.down && s.keysHeld.insert(e.key).second) {
      s.keysDown.insert(e.key);
    } else if (!e.down && s.keysHeld.erase(e.key)) {
      s.keysUp.insert(e.key);
    }
  }
  s.keyEvents = std::move(later);
  s.carriedKeyEvents = s.keyEvents.size();
}

// The key events handed in since the previous phase: recorded, or replaced by played ones.
void TapOrPlayKeys(InputState& s, FrameInput* tapped) {
  if (s.played) {
    // Carried events sit at the front and were recorded or played in an earlier phase, so only
    // those behind them are replaced; taking them again would double them.
    s.keyEvents.resize(s.carriedKeyEvents);
    for (const FrameInput::KeyChange& k : s.played->keys) s.keyEvents.push_back({k.key, k.down});
  } else if (tapped) {
    for (size_t i = s.carriedKeyEvents; i < s.keyEvents.size(); ++i)
      tapped->keys.push_back({s.keyEvents[i].key, s.keyEvents[i].down});
  }
}
}  // namespace

bool Input::MultiTouchEnabled() {
  return g_multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
  g_multiTouch = enabled;
}

int Input::TouchCount() {
  return int(TheInput().touches.size());
}

Touch Input::GetTouch(int index) {
  int i = 0;
  // The map is ordered by finger id, so index 0 is the touch with the lowest id.
  for (auto& [id, t] : TheInput().touches)
    if (i++ == index) return t;
  return {};
}

Vec2 Input::MousePosition() {
  return TheInput().mousePosition;
}
bool Input::GetMouseButton(int button) {
  return button == 0 && TheInput().mouseDown;
}
bool Input::GetMouseButtonDown(int button) {
  return button == 0 && TheInput().mouseDown && !TheInput().mouseWasDown;
}
bool Input::GetMouseButtonUp(int button) {
  return button == 0 && !TheInput().mouseDown && TheInput().mouseWasDown;
}

void Input::FeedMouse(Vec2 position, bool leftDown) {
  TheInput().mouseFeed = PointerSample{position, leftDown, false, 0};
}

void Input::SetPointerFilter(PointerFilter filter) {
  TheInput().pointerFilter = std::move(filter);
}

bool Input::GetKey(KeyCode key) {
  return TheInput().keysHeld.contains(key);
}
bool Input::GetKeyDown(KeyCode key) {
  return TheInput().keysDown.contains(key);
}
bool Input::GetKeyUp(KeyCode key) {
  return TheInput().keysUp.contains(key);
}

void Input::FeedKey(KeyCode key, bool down) {
  TheInput().keyEvents.push_back({key, down});
}

void Input::QueueKeyTap(KeyCode key) {
  FeedKey(key, true);
  FeedKey(key, false);
}

void Input::ReleaseAllKeys() {
  InputState& s = TheInput();
  for (KeyCode key : s.keysHeld) s.keyEvents.push_back({key, false});
}

void Input::SetFrameTap(std::function<void(const FrameInput&)> tap) {
  TheInput().frameTap = std::move(tap);
}

void Input::PlayFrame(FrameInput input) {
  TheInput().played = std::move(input);
}

void Input::QueueSample(PointerSample sample) {
  TheInput().queued.push_back(sample);
}

size_t Input::QueuedSamples() {
  return TheInput().queued.size();
}

const std::vector<PointerSample>& Input::BeginFrame() {
  InputState& s = TheInput();
  FrameInput tapped;
  FrameInput* tap = s.frameTap ? &tapped : nullptr;
  TapOrPlayKeys(s, tap);
  UpdateKeys(s);
  // A touch that ended last frame is gone now.
  for (auto it = s.touches.begin(); it != s.touches.end();) {
    if (it->second.phase == TouchPhase::Ended || it->second.phase == TouchPhase::Canceled) {
      s.lastPositions.erase(it->first);
      it = s.touches.erase(it);
    } else {
      ++it;
    }
  }
  s.frame.clear();
  if (s.played) {
    s.frame = std::move(s.played->pointers);
    if (!s.queued.empty()) s.queued.pop_front();
  } else if (!s.queued.empty()) {
    s.frame.push_back(s.queued.front());
    s.queued.pop_front();
  } else if (s.mouseFeed) {
    s.frame.push_back(*s.mouseFeed);
  } else {
    // No new sample: a finger held down stays where it was.
    for (auto& [id, t] : s.touches) s.frame.push_back(PointerSample{t.position, true, true, id});
  }
  s.played.reset();
  if (tap) {
    // Recorded before the multi-touch and pointer filters, because a replayed frame passes through
    // both again.
    tapped.pointers = s.frame;
    s.frameTap(tapped);
  }
  if (!g_multiTouch) {
    std::erase_if(s.frame, [](const PointerSample& p) { return p.fingerId != 0; });
  }
  if (s.pointerFilter) {
    // A taken sample stays in the frame as up instead of being removed, so a touch already in
    // progress still gets its Ended phase.
    for (PointerSample& p : s.frame)
      if (s.pointerFilter(p)) p.down = false;
  }
  // Copied before the samples are applied: GetMouseButtonDown and GetMouseButtonUp compare the two
  // values, and false then true is a press.
  s.mouseWasDown = s.mouseDown;
  for (const PointerSample& p : s.frame) {
    UpdateTouch(s, p);
    // Stored after UpdateTouch, which needs the previous position to work out the movement.
    s.lastPositions[p.fingerId] = p.position;
    if (p.fingerId == 0) {
      s.mousePosition = p.position;
      s.mouseDown = p.down;
    }
  }
  return s.frame;
}

}  // namespace engine

namespace engine {
const std::vector<PointerSample>& Input::FrameSamples() {
  return TheInput().frame;
}
}  // namespace engine

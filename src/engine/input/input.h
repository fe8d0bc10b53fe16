#pragma once
// Touches and the mouse as the game reads them. A pointer source (the window, or scripted
// input in headless runs) hands in one sample per frame; the input phase turns it into
// touches with their phase and movement since the previous frame. The mouse counts as the
// first touch while its button is down, so code written for touches works on a desktop.
// Keys come the same way: the window or scripted input hands in presses and releases, and
// the input phase turns them into this frame's held, pressed and released keys.
#include <functional>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/vec.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // pixels from the bottom-left corner
  Vec2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// What a pointer source reports for one frame.
struct PointerSample {
  Vec2 position;
  bool down = false;
  bool isTouch = true;  // a finger (false: a mouse, which also hovers while up)
  int fingerId = 0;
};

// What reached the game in one input phase: the pointer samples it took (before a pointer
// filter) and the key presses and releases handed in since the previous phase.
struct FrameInput {
  struct KeyChange {
    KeyCode key;
    bool down;
  };
  std::vector<PointerSample> pointers;
  std::vector<KeyChange> keys;
};

class Input {
 public:
  // Multi-touch off keeps only the first finger.
  static bool MultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  static int TouchCount();
  // The touch at `index` (0 <= index < TouchCount()), or a default touch.
  static Touch GetTouch(int index);
  static Vec2 MousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // Pointer sources. A window sets the mouse every frame before the input phase.
  static void FeedMouse(Vec2 position, bool leftDown);
  // Scripted input, for headless runs: each call queues one frame's sample; the input phase
  // takes one queued sample per frame.
  static void QueueSample(PointerSample sample);
  static size_t QueuedSamples();

  // A layer drawn over the whole game (a full-screen advert) may take the pointer: a sample
  // the filter takes reaches neither the touches nor the event system, which see the pointer
  // up. An empty filter takes nothing.
  using PointerFilter = std::function<bool(const PointerSample&)>;
  static void SetPointerFilter(PointerFilter filter);

  // Keys: held this frame, pressed this frame, released this frame.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Key sources: a press or a release, seen by the next input phase. A release in the frame
  // of its own press waits a frame, so a quick tap is still held for one frame.
  static void FeedKey(KeyCode key, bool down);
  // A press now and its release a frame later (scripted input).
  static void QueueKeyTap(KeyCode key);
  // Every held key released (the window lost the keyboard).
  static void ReleaseAllKeys();

  // Recording: every input phase hands what reached the game to `tap` (empty: none).
  static void SetFrameTap(std::function<void(const FrameInput&)> tap);
  // Replaying: the next input phase takes exactly `input` instead of what the pointer and key
  // sources handed in meanwhile (a queued sample is still used up, as it was when recorded).
  static void PlayFrame(FrameInput input);

  // Called once per frame by the input phase: takes the next sample and updates the touches.
  // Returns the pointers of this frame, for the event system.
  static const std::vector<PointerSample>& BeginFrame();
  static const std::vector<PointerSample>& FrameSamples();
};

}  // namespace engine

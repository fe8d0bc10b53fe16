// Script face of touches, the mouse and the keys, and of scripted input for headless runs.
#include "engine/input/input.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

#include <string>

namespace {
using engine::Input;
using engine::KeyCode;

// Any integer a script passes is cast without a check; a number that names no key is just not
// found in the key sets, unless it was queued itself.
KeyCode Key(int code) {
  return static_cast<KeyCode>(code);
}

// Gives scripts each key as a named integer taken from the enum, so the names follow KeyCode if
// its values change; only None is written as a plain 0. A key added to KeyCode needs its own line
// here to be visible to scripts.
void AddKeyCodes(lua::ClassBuilder<lua::NoInstances> keys) {
  keys.Constant("None", 0)
      .Constant("Backspace", int(KeyCode::Backspace))
      .Constant("Tab", int(KeyCode::Tab))
      .Constant("Return", int(KeyCode::Return))
      .Constant("Escape", int(KeyCode::Escape))
      .Constant("Space", int(KeyCode::Space))
      .Constant("Delete", int(KeyCode::Delete))
      .Constant("UpArrow", int(KeyCode::UpArrow))
      .Constant("DownArrow", int(KeyCode::DownArrow))
      .Constant("RightArrow", int(KeyCode::RightArrow))
      .Constant("LeftArrow", int(KeyCode::LeftArrow));
  // Relies on the digit keys having consecutive values from Alpha0 on: i = 7 gives "Alpha7" the
  // value Alpha0 + 7.
  for (int i = 0; i <= 9; ++i) keys.Constant("Alpha" + std::to_string(i), int(KeyCode::Alpha0) + i);
  // The letters must be consecutive in KeyCode too: i = 2 gives "C" the value A + 2.
  for (int i = 0; i < 26; ++i) keys.Constant(std::string(1, char('A' + i)), int(KeyCode::A) + i);
  // The name counts from 1 and the offset from 0, so i = 0 is "F1" and i = 11 is "F12" with the
  // value F1 + 11.
  for (int i = 0; i < 12; ++i) keys.Constant("F" + std::to_string(i + 1), int(KeyCode::F1) + i);
}
using engine::PointerSample;
using engine::Touch;
}  // namespace

// The getters read what the last input phase left, so calls within one frame agree with each
// other, while the Queue functions only append and show their effect from the next phase on. Each
// Doc, Params and TypeOf belongs to the entry before it, so a new entry must not be put between
// them.
VUZ_LUA_BINDING(Input) {
  // The fields are read from the object GetTouch made, so a script that keeps a touch goes on
  // seeing the frame it was taken in.
  lua::Class<Touch>("Touch")
      .Doc("One touch of this frame (a copy: read it again each frame).")
      .NoEq()
      .ReadOnly("fingerId", [](Touch& t) { return t.fingerId; })
      .Doc("Which finger, stable while it touches; the mouse is 0.")
      .ReadOnly("position", [](Touch& t) { return t.position; })
      .Doc("Screen position in pixels from the bottom-left corner.")
      .ReadOnly("deltaPosition", [](Touch& t) { return t.deltaPosition; })
      .Doc("Movement in pixels since the previous frame.")
      .ReadOnly("phase", [](Touch& t) { return static_cast<int>(t.phase); })
      .Doc("A TouchPhase value.")
      .Returns("TouchPhase|integer");
  // These numbers are written by hand and must match the order of the C++ TouchPhase enum, because
  // Touch.phase is that enum cast to an integer: Ended is 3 in both.
  lua::StaticClass("TouchPhase")
      .Doc("What a touch did this frame.")
      .Constant("Began", 0)
      .Constant("Moved", 1)
      .Constant("Stationary", 2)
      .Constant("Ended", 3)
      .Constant("Canceled", 4);
  AddKeyCodes(lua::StaticClass("KeyCode").Doc(
      "Keyboard keys for Input.GetKey and friends: letters A to Z, Alpha0 to Alpha9, F1 to "
      "F12, the arrows and a few others."));
  // QueueKey is registered twice: with a key alone it queues a press and its release, with a
  // second argument just the one event.
  lua::StaticClass("Input")
      .Doc(
          "Touches, the mouse and keys as the game reads them this frame. The mouse counts as the "
          "first touch while its button is down. The Queue functions feed scripted input to "
          "headless runs and tests, one sample per frame.")
      .StaticProperty("multiTouchEnabled", &Input::MultiTouchEnabled, &Input::SetMultiTouchEnabled)
      .Doc("When false, only the first finger is kept.")
      .StaticReadOnly("touchCount", &Input::TouchCount)
      .Doc("The number of touches this frame.")
      .StaticReadOnly("mousePosition", [] { return engine::Vec3(Input::MousePosition()); })
      .Doc("The pointer position in screen pixels (z is 0).")
      .Static("GetTouch", [](int i) { return std::make_shared<Touch>(Input::GetTouch(i)); })
      .Params({"index"})
      .Doc("The touch at `index` (0 to touchCount-1); a default touch otherwise.")
      .Static("GetMouseButton", &Input::GetMouseButton)
      .Params({"button"})
      .Doc("Whether mouse button `button` (0 left, 1 right, 2 middle) is held this frame.")
      .Static("GetMouseButtonDown", &Input::GetMouseButtonDown)
      .Params({"button"})
      .Doc("Whether the button went down this frame.")
      .Static("GetMouseButtonUp", &Input::GetMouseButtonUp)
      .Params({"button"})
      .Doc("Whether the button went up this frame.")
      .Static("GetKey", [](int key) { return Input::GetKey(Key(key)); })
      .Params({"key"})
      .Doc("Whether the key (a KeyCode) is held this frame.")
      .TypeOf("key", "KeyCode|integer")
      .Static("GetKeyDown", [](int key) { return Input::GetKeyDown(Key(key)); })
      .Params({"key"})
      .Doc("Whether the key was pressed this frame.")
      .TypeOf("key", "KeyCode|integer")
      .Static("GetKeyUp", [](int key) { return Input::GetKeyUp(Key(key)); })
      .Params({"key"})
      .Doc("Whether the key was released this frame.")
      .TypeOf("key", "KeyCode|integer")
      // Scripted keys: a press and its release, or one press or release.
      .Static("QueueKey", [](int key) { Input::QueueKeyTap(Key(key)); })
      .Params({"key"})
      .Doc("Scripted input: a press of `key` seen by the next frame and its release a frame later.")
      .TypeOf("key", "KeyCode|integer")
      .Static("QueueKey", [](int key, bool down) { Input::FeedKey(Key(key), down); })
      .Params({"key", "down"})
      .Doc("Scripted input: one press (down=true) or release of `key`, seen by the next frame.")
      .TypeOf("key", "KeyCode|integer")
      // Scripted input: one sample per frame, taken in order.
      .Static("QueuePointer",
              [](float x, float y, bool down) {
                // Finger 0 also drives the mouse position and left button, so one scripted sample
                // serves code that reads either. A drag is several calls: (10, 10) down, (30, 10)
                // down, (30, 10) up gives Began, Moved by (20, 0) and Ended over three frames.
                Input::QueueSample(PointerSample{{x, y}, down, true, 0});
              })
      .Params({"x", "y", "down"})
      .Doc(
          "Scripted input: queues one frame's pointer sample at screen pixels (x, y), pressed or "
          "not. Samples are taken one per frame, in order; the event system turns them into "
          "presses, clicks and drags.")
      .Static("QueueTap",
              [](float x, float y) {
                // Press and release must be two samples, since a phase takes one per frame. They
                // go behind whatever is already queued: with three samples waiting, the press is
                // seen on the fourth frame.
                Input::QueueSample(PointerSample{{x, y}, true, true, 0});
                // The release repeats the press position, so the touch ends without movement.
                Input::QueueSample(PointerSample{{x, y}, false, true, 0});
              })
      .Params({"x", "y"})
      .Doc(
          "Scripted input: a press at (x, y) on the next frame and its release on the one after: "
          "a click on whatever UI is there.");
}

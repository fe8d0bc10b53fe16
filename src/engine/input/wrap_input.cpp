// Script face of touches, the mouse and the keys, and of scripted input for headless runs.
#include "engine/input/input.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

#include <string>

namespace {
using engine::Input;
using engine::KeyCode;

KeyCode Key(int code) {
  return static_cast<KeyCode>(code);
}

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
  for (int i = 0; i <= 9; ++i) keys.Constant("Alpha" + std::to_string(i), int(KeyCode::Alpha0) + i);
  for (int i = 0; i < 26; ++i) keys.Constant(std::string(1, char('A' + i)), int(KeyCode::A) + i);
  for (int i = 0; i < 12; ++i) keys.Constant("F" + std::to_string(i + 1), int(KeyCode::F1) + i);
}
using engine::PointerSample;
using engine::Touch;
}  // namespace

VUZ_LUA_BINDING(Input) {
  lua::Class<Touch>("Touch")
      .NoEq()
      .ReadOnly("fingerId", [](Touch& t) { return t.fingerId; })
      .ReadOnly("position", [](Touch& t) { return t.position; })
      .ReadOnly("deltaPosition", [](Touch& t) { return t.deltaPosition; })
      .ReadOnly("phase", [](Touch& t) { return static_cast<int>(t.phase); });
  lua::StaticClass("TouchPhase")
      .Constant("Began", 0)
      .Constant("Moved", 1)
      .Constant("Stationary", 2)
      .Constant("Ended", 3)
      .Constant("Canceled", 4);
  AddKeyCodes(lua::StaticClass("KeyCode"));
  lua::StaticClass("Input")
      .StaticProperty("multiTouchEnabled", &Input::MultiTouchEnabled, &Input::SetMultiTouchEnabled)
      .StaticReadOnly("touchCount", &Input::TouchCount)
      .StaticReadOnly("mousePosition", [] { return engine::Vec3(Input::MousePosition()); })
      .Static("GetTouch", [](int i) { return std::make_shared<Touch>(Input::GetTouch(i)); })
      .Params({"index"})
      .Static("GetMouseButton", &Input::GetMouseButton)
      .Params({"button"})
      .Static("GetMouseButtonDown", &Input::GetMouseButtonDown)
      .Params({"button"})
      .Static("GetMouseButtonUp", &Input::GetMouseButtonUp)
      .Params({"button"})
      .Static("GetKey", [](int key) { return Input::GetKey(Key(key)); })
      .Params({"key"})
      .Static("GetKeyDown", [](int key) { return Input::GetKeyDown(Key(key)); })
      .Params({"key"})
      .Static("GetKeyUp", [](int key) { return Input::GetKeyUp(Key(key)); })
      .Params({"key"})
      // Scripted keys: a press and its release, or one press or release.
      .Static("QueueKey", [](int key) { Input::QueueKeyTap(Key(key)); })
      .Params({"key"})
      .Static("QueueKey", [](int key, bool down) { Input::FeedKey(Key(key), down); })
      .Params({"key", "down"})
      // Scripted input: one sample per frame, taken in order.
      .Static("QueuePointer",
              [](float x, float y, bool down) {
                Input::QueueSample(PointerSample{{x, y}, down, true, 0});
              })
      .Params({"x", "y", "down"})
      .Static("QueueTap",
              [](float x, float y) {
                Input::QueueSample(PointerSample{{x, y}, true, true, 0});
                Input::QueueSample(PointerSample{{x, y}, false, true, 0});
              })
      .Params({"x", "y"});
}

// Script face of touches and the mouse, and of scripted input for headless runs.
#include "engine/input/input.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

namespace {
using engine::Input;
using engine::PointerSample;
using engine::Touch;
}  // namespace

// Exposes Touch, TouchPhase and Input to scripts. Touch fields are read-only, and phase goes over
// as a plain integer to compare with the TouchPhase constants.
VUZ_LUA_BINDING(Input) {
  lua::Class<Touch>("Touch")
      .NoEq()
      .ReadOnly("fingerId", [](Touch& t) { return t.fingerId; })
      .ReadOnly("position", [](Touch& t) { return t.position; })
      .ReadOnly("deltaPosition", [](Touch& t) { return t.deltaPosition; })
      .ReadOnly("phase", [](Touch& t) { return static_cast<int>(t.phase); });
  // These numbers must follow the order of the C++ enum, since Touch.phase is its cast value:
  // Ended is 3 in both.
  lua::StaticClass("TouchPhase")
      .Constant("Began", 0)
      .Constant("Moved", 1)
      .Constant("Stationary", 2)
      .Constant("Ended", 3)
      .Constant("Canceled", 4);
  // GetTouch hands out its own copy, so a script may keep it after the touch is gone.
  lua::StaticClass("Input")
      .StaticProperty("multiTouchEnabled", &Input::MultiTouchEnabled, &Input::SetMultiTouchEnabled)
      .StaticReadOnly("touchCount", &Input::TouchCount)
      .StaticReadOnly("mousePosition", [] { return engine::Vec3(Input::MousePosition()); })
      .Static("GetTouch", [](int i) { return std::make_shared<Touch>(Input::GetTouch(i)); })
      .Static("GetMouseButton", &Input::GetMouseButton)
      .Static("GetMouseButtonDown", &Input::GetMouseButtonDown)
      .Static("GetMouseButtonUp", &Input::GetMouseButtonUp)
      // Scripted input: one sample per frame, taken in order.
      .Static("QueuePointer",
              [](float x, float y, bool down) {
                // Sent as finger 0, so it drives the mouse button too.
                Input::QueueSample(PointerSample{{x, y}, down, true, 0});
              })
      .Static("QueueTap", [](float x, float y) {
        // Two samples take two input phases: the touch begins in one frame and ends in the next.
        Input::QueueSample(PointerSample{{x, y}, true, true, 0});
        Input::QueueSample(PointerSample{{x, y}, false, true, 0});
      });
}

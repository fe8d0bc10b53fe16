// Script face of game time.
#include "engine/loop/time.h"
#include "lua/class_builder.h"

// Gives scripts the Time values; only fixedDeltaTime, which ignores zero or less, and timeScale,
// which turns negatives into zero, can be written.
VUZ_LUA_BINDING(Time) {
  using engine::Time;
  // frameCount goes over as a double, exact for whole numbers up to 2^53.
  lua::StaticClass("Time")
      .StaticReadOnly("deltaTime", &Time::DeltaTime)
      .StaticReadOnly("unscaledDeltaTime", &Time::UnscaledDeltaTime)
      .StaticProperty("fixedDeltaTime", &Time::FixedDeltaTime, &Time::SetFixedDeltaTime)
      .StaticProperty("timeScale", &Time::TimeScale, &Time::SetTimeScale)
      .StaticReadOnly("time", &Time::GameTime)
      .StaticReadOnly("unscaledTime", &Time::UnscaledTime)
      .StaticReadOnly("realtimeSinceStartup", &Time::RealtimeSinceStartup)
      .StaticReadOnly("frameCount", [] { return static_cast<double>(Time::FrameCount()); });
}

// Script face of game time.
#include "engine/loop/time.h"
#include "lua/class_builder.h"

// Registers a static script class whose properties call straight into engine::Time, so scripts get
// the same fixed-step switch and the same range checks as C++ callers. Only fixedDeltaTime and
// timeScale have setters; the other properties are read-only. frameCount goes through a lambda
// that turns the int64_t into a double, which is exact up to 2^53 frames.
VUZ_LUA_BINDING(Time) {
  using engine::Time;
  // Each later Doc call describes the property just before it; the first describes the class.
  lua::StaticClass("Time")
      .Doc("Game time in seconds. Headless runs advance exactly 1/60 s a frame.")
      .StaticReadOnly("deltaTime", &Time::DeltaTime)
      .Doc(
          "Seconds of game time this frame took (scaled by timeScale; 0 while paused). Inside a "
          "physics step, the fixed step.")
      .StaticReadOnly("unscaledDeltaTime", &Time::UnscaledDeltaTime)
      .Doc("Seconds this frame took, ignoring timeScale.")
      .StaticProperty("fixedDeltaTime", &Time::FixedDeltaTime, &Time::SetFixedDeltaTime)
      .Doc("Seconds of one physics step (0.02 by default).")
      .StaticProperty("timeScale", &Time::TimeScale, &Time::SetTimeScale)
      .Doc("How fast game time runs: 1 normal, 0 stopped (frame callbacks still run).")
      .StaticReadOnly("time", &Time::GameTime)
      .Doc("Game time since start in seconds (scaled; stops while paused).")
      .StaticReadOnly("unscaledTime", &Time::UnscaledTime)
      .Doc("Seconds since start, ignoring timeScale.")
      .StaticReadOnly("realtimeSinceStartup", &Time::RealtimeSinceStartup)
      .Doc("Wall-clock seconds since the process started.")
      .StaticReadOnly("frameCount", [] { return static_cast<double>(Time::FrameCount()); })
      .Doc("Frames run since start.");
}

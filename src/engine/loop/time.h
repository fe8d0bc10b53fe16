#pragma once
// Frame and fixed-step lengths, time scale, game time, unscaled time, real time, frame count.
#include <cstdint>

namespace engine {

struct TimeState {
  double frameDelta = 1.0 / 60;  // headless step
  double fixedDelta = 0.02;
  double timeScale = 1;
  double deltaTime = 0;  // scaled, of the current frame
  double unscaledDeltaTime = 0;
  double time = 0;  // game time, scaled, stops while paused
  double unscaledTime = 0;
  double fixedTime = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  // Refused (std::invalid_argument), as are non-finite values: a fixed step outside these
  // (0 and below are ignored) or a time scale above the maximum (below 0 counts as 0).
  static constexpr double kMinFixedDelta = 1e-4;
  static constexpr double kMaxFixedDelta = 1e6;  // long steps are harmless: few of them
  static constexpr double kMaxTimeScale = 100;
  // Inside a physics step these give the fixed step and the fixed time.
  static double DeltaTime();
  static double UnscaledDeltaTime();
  static double FixedDeltaTime();
  static void SetFixedDeltaTime(double d);
  static double TimeScale();
  static void SetTimeScale(double s);
  static double GameTime();
  static double UnscaledTime();
  static double RealtimeSinceStartup();  // wall clock, or the frames' time (see EngineOptions)
  static int64_t FrameCount();
};

}  // namespace engine

#include "engine/loop/time.h"

#include <chrono>

#include "engine/loop/engine.h"

namespace engine {
namespace {
TimeState& T() {
  return Engine::Current().GetTime();
}
}  // namespace

double Time::DeltaTime() {
  return T().inFixedStep ? T().fixedDelta : T().deltaTime;
}
double Time::UnscaledDeltaTime() {
  return T().unscaledDeltaTime;
}
double Time::FixedDeltaTime() {
  return T().fixedDelta;
}
void Time::SetFixedDeltaTime(double d) {
  if (d > 0) T().fixedDelta = d;
}
double Time::TimeScale() {
  return T().timeScale;
}
void Time::SetTimeScale(double s) {
  T().timeScale = s < 0 ? 0 : s;
}
double Time::GameTime() {
  return T().inFixedStep ? T().fixedTime : T().time;
}
double Time::UnscaledTime() {
  return T().unscaledTime;
}
int64_t Time::FrameCount() {
  return T().frameCount;
}

double Time::RealtimeSinceStartup() {
  // The frames' own time where a run must repeat (headless, --fixed-time, recordings,
  // replays): the wall clock would make two runs of the same frames differ.
  if (Engine::HasCurrent() &&
      (Engine::Current().Options().headless || Engine::Current().Options().repeatable))
    return T().unscaledTime;
  using clock = std::chrono::steady_clock;
  static const auto start = clock::now();
  return std::chrono::duration<double>(clock::now() - start).count();
}

}  // namespace engine

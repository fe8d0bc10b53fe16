/*
 * Reads and changes the TimeState of the current engine, which the frame loop advances. DeltaTime
 * and GameTime switch to the fixed-step values while inFixedStep is set. The setters check before
 * they store, so a refused value leaves the state as it was.
 */
#include "engine/loop/time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/loop/engine.h"

namespace engine {
namespace {
TimeState& T() {
  return Engine::Current().GetTime();
}
std::string Text(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%g", v);
  return s;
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
  // 0.00005 throws, while 0 or -1 passes and is then ignored. At the minimum of 0.0001 s, a frame
  // owing a third of a second already runs about 3333 steps.
  if (!std::isfinite(d) || d > kMaxFixedDelta || (d > 0 && d < kMinFixedDelta))
    throw std::invalid_argument("a fixed step must be a number of seconds from " +
                                Text(kMinFixedDelta) + " to " + Text(kMaxFixedDelta) + ", not " +
                                Text(d));
  if (d > 0) T().fixedDelta = d;
}
double Time::TimeScale() {
  return T().timeScale;
}
void Time::SetTimeScale(double s) {
  if (!std::isfinite(s) || s > kMaxTimeScale)
    throw std::invalid_argument("a time scale must be a number up to " + Text(kMaxTimeScale) +
                                ", not " + Text(s));
  T().timeScale = s < 0 ? 0 : s;
}
double Time::GameTime() {
  // With steps of 0.02 from 0 and a frame time of 0.05, the two steps see 0.02 and 0.04.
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
  // A steady clock, so setting the system clock cannot make the result jump.
  static const auto start = clock::now();
  return std::chrono::duration<double>(clock::now() - start).count();
}

}  // namespace engine

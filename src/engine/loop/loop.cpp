#include "engine/loop/loop.h"

#include <algorithm>
#include <chrono>

#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/profile/frame_profile.h"

namespace engine {
namespace {

double WallSeconds() {
  using clock = std::chrono::steady_clock;
  static const auto start = clock::now();
  return std::chrono::duration<double>(clock::now() - start).count();
}

RoutineClock ClockOf(const TimeState& t) {
  return {t.time, t.unscaledTime, t.frameCount};
}

}  // namespace

void Loop::RunFrame(Engine& e) {
  TimeState& t = e.time_;
  static thread_local double lastWall = WallSeconds();
  double delta = t.frameDelta;
  if (!e.options_.headless) {
    double now = WallSeconds();
    delta = std::clamp(now - lastWall, 0.0, 1.0 / 3);  // a long stall counts as a third
    lastWall = now;
  }
  ++t.frameCount;
  t.unscaledDeltaTime = delta;
  t.unscaledTime += delta;
  // Game time advances at most kMaxFrameStep a frame: past it, time is dropped instead of
  // owed, so a huge time scale or a slow frame cannot make the fixed steps spiral.
  t.deltaTime = e.paused_ ? 0 : std::min(delta * t.timeScale, kMaxFrameStep);
  t.time += t.deltaTime;
  e.routines_.SetClock(ClockOf(t));
  FrameProfile* profile = e.profile_;
  auto mark = [profile](FramePhase phase) {
    if (profile) profile->EndPhase(phase);
  };

  // 1. Input: this frame's pointer sample, then the event system's hook delivers it.
  Input::BeginFrame();
  e.RunHooks(Phase::Input);
  mark(FramePhase::Input);

  // 2. Fixed steps that game time owes, at most kMaxFrameStep of them.
  t.fixedTime = std::max(t.fixedTime, t.time - kMaxFrameStep);
  while (t.fixedTime + t.fixedDelta <= t.time + 1e-9) {
    t.fixedTime += t.fixedDelta;
    t.inFixedStep = true;
    e.lifecycle_.RunStarts();
    e.lifecycle_.RunFixedUpdate();
    e.routines_.ProcessFixedStep(ClockOf(t));
    e.RunHooks(Phase::PhysicsStep);
    t.inFixedStep = false;
  }
  mark(FramePhase::Fixed);

  // 3. Work from background threads.
  e.queue_.Drain();
  mark(FramePhase::Queue);

  // 4. Frame callbacks, routines, tweens.
  e.lifecycle_.RunStarts();
  e.lifecycle_.RunUpdate();
  mark(FramePhase::Update);
  e.routines_.ProcessFrame(ClockOf(t));
  mark(FramePhase::Routines);
  e.RunHooks(Phase::Tweens);
  mark(FramePhase::Tweens);

  // 5. Late frame.
  e.lifecycle_.RunLateUpdate();
  mark(FramePhase::Late);

  // 6. Rendering and the debug GUI.
  e.gui_.BeginFrame();
  e.lifecycle_.RunGui();
  e.gui_.EndFrame();
  mark(FramePhase::Gui);
  e.RunHooks(Phase::Render);
  mark(FramePhase::Render);

  // 7. End of frame.
  e.routines_.ProcessEndOfFrame(ClockOf(t));
  e.RunHooks(Phase::EndOfFrame);
  mark(FramePhase::EndOfFrame);

  // 8. Deferred destruction.
  e.FlushDestroyed();
  mark(FramePhase::Destroy);
}

}  // namespace engine

/*
 * Checks how engine frames turn into game time, unscaled time and fixed physics steps, and how
 * hooks behave when changed mid-run. Tests drive the fixture's engine by frames or seconds, then
 * compare Time's static values with what a counting component recorded inside its own steps. Time
 * scale, fixed delta and pause are shared by the whole engine, so statement order within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/loop/time.h"
#include "support/engine_fixture.h"

using namespace engine;

// Counts physics steps and checks what Time reports inside them.
class TimeStepCounter : public Component {
 public:
  int steps = 0;
  double lastStepDelta = 0, lastStepTime = 0;
  void FixedUpdate() override {
    ++steps;
    // Inside a step DeltaTime gives the fixed delta (0.02), while between frames it gives the
    // frame's 1/60.
    lastStepDelta = Time::DeltaTime();
    lastStepTime = Time::GameTime();
  }
};
VUZ_REGISTER_COMPONENT(TimeStepCounter, Component) {}

namespace {

using TimeTest = testsupport::EngineTest;

TEST_F(TimeTest, HeadlessFramesAdvanceExactlyOneSixtieth) {
  auto* counter = SceneObject::Create("C")->AddComponent<TimeStepCounter>();
  engine.RunFrames(60);
  EXPECT_EQ(Time::FrameCount(), 60);
  EXPECT_NEAR(Time::GameTime(), 1.0, 1e-12);
  EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(Time::DeltaTime(), 1.0 / 60);
  // One second of game time at 0.02 per step: 1.0 / 0.02 = 50.
  EXPECT_EQ(counter->steps, 50);
  EXPECT_DOUBLE_EQ(counter->lastStepDelta, 0.02);
  EXPECT_NEAR(counter->lastStepTime, 1.0, 1e-9);
}

TEST_F(TimeTest, ScaleSlowsGameTimeAndPhysicsButNotUnscaledTime) {
  auto* counter = SceneObject::Create("C")->AddComponent<TimeStepCounter>();
  Time::SetTimeScale(0.5);
  engine.RunFrames(60);
  EXPECT_NEAR(Time::GameTime(), 0.5, 1e-12);
  EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(Time::UnscaledDeltaTime(), 1.0 / 60);
  EXPECT_EQ(counter->steps, 25);
  Time::SetTimeScale(-3);
  // A finite negative scale is clamped to zero rather than refused, unlike the infinities below.
  EXPECT_EQ(Time::TimeScale(), 0);
  Time::SetFixedDeltaTime(0);
  EXPECT_DOUBLE_EQ(Time::FixedDeltaTime(), 0.02);
}

// A frame advances game time by at most a third of a second and owes no more fixed steps
// than that: the rest is dropped, not carried into a spiral. Unusable values are refused.
TEST_F(TimeTest, AFrameAdvancesAtMostAThirdOfASecondAndUnusableValuesAreRefused) {
  auto* counter = SceneObject::Create("C")->AddComponent<TimeStepCounter>();
  Time::SetTimeScale(Time::kMaxTimeScale);
  Time::SetFixedDeltaTime(Time::kMinFixedDelta);
  engine.RunFrames(3);
  EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
  // The bounds allow for a fractional step carried between frames, so a frame may run 3333 or
  // 3334.
  EXPECT_LE(counter->steps, 3 * 3334);
  EXPECT_GE(counter->steps, 3 * 3333 - 1);
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300})
    EXPECT_THROW(Time::SetTimeScale(bad), std::invalid_argument) << bad;
  for (double bad : {std::nan(""), HUGE_VAL, 1e-300, 1e7})
    EXPECT_THROW(Time::SetFixedDeltaTime(bad), std::invalid_argument) << bad;
  // A refused value must leave the earlier setting in place.
  EXPECT_EQ(Time::TimeScale(), Time::kMaxTimeScale);
  EXPECT_EQ(Time::FixedDeltaTime(), Time::kMinFixedDelta);
}

TEST_F(TimeTest, RunSecondsReturnsEvenWhenGameTimeStandsStill) {
  engine.RunSeconds(0.5);
  EXPECT_EQ(Time::FrameCount(), 30);
  engine.SetPaused(true);
  engine.RunSeconds(0.5);
  // Paused, game time stays at 0.5, yet the call still ends after 0.5 * 60 = 30 more frames.
  EXPECT_EQ(Time::FrameCount(), 60);
  EXPECT_NEAR(Time::GameTime(), 0.5, 1e-12);
  engine.SetPaused(false);
  Time::SetTimeScale(0);
  engine.RunSeconds(0.25);
  EXPECT_EQ(Time::FrameCount(), 75);
  Time::SetTimeScale(2);
  engine.RunSeconds(1);
  // While game time moves, it is what gets counted: at scale 2 one second takes 30 frames, 75 + 30
  // = 105.
  EXPECT_EQ(Time::FrameCount(), 105);
}

TEST_F(TimeTest, HooksMayAddAndRemoveHooksWhileRunning) {
  std::vector<std::string> ran;
  int self = 0;
  self = engine.AddHook(Phase::Tweens, [&] {
    ran.push_back("once");
    engine.RemoveHook(self);
    // Runs after the hook has removed itself and still uses its captures, so the callable must
    // outlive its removal; twenty additions also make the hook storage grow mid-run.
    for (int i = 0; i < 20; ++i) engine.AddHook(Phase::Render, [&ran] { ran.push_back("r"); });
  });
  engine.AddHook(Phase::Tweens, [&] { ran.push_back("stays"); });
  engine.RunFrames(2);
  // Frame one gives "once", "stays" and 20 "r", as Render comes later in that frame; frame two
  // gives "stays" and 20 "r", 43 in all.
  EXPECT_EQ(ran.size(), 1u + 1 + 20 + 1 + 20);
  EXPECT_EQ(ran[0], "once");
  EXPECT_EQ(ran[1], "stays");
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "once"), 1);
}

}  // namespace

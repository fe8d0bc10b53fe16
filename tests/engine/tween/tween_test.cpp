// Tweens driven by the engine loop: start values, order, completion, kills and dead targets.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/loop/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::SceneObject;
using engine::Tweens;
using engine::Vec3;

// Gives each test a fresh object to tween. Headless frames last 1/60 s, so the tests turn
// durations into frame counts: 6 frames are 0.1 s, 30 are half a second.
class TweenTest : public testsupport::EngineTest {
 protected:
  SceneObject* go = SceneObject::Create("Tweened");
  // Refers into go, so it must be declared after it, and it is no longer valid once a test has
  // destroyed go.
  engine::Transform& t = go->GetTransform();
};

TEST_F(TweenTest, CompletesOnTheFrameItsDurationIsReachedAndCallsBackOnce) {
  int done = 0;
  Tweens::LocalMove(t, {0, 400, 0}, 0.2f).OnComplete([&] { ++done; });
  // Eleven frames are about 0.183 s, one short of the duration.
  engine.RunFrames(11);
  EXPECT_EQ(done, 0);
  EXPECT_LT(t.LocalPosition().y, 400);
  engine.RunFrame();  // 12 headless frames make 0.2 s
  EXPECT_EQ(done, 1);
  // Compared exactly: the last step must land on the end value itself, not on an interpolation
  // close to it.
  EXPECT_EQ(t.LocalPosition(), Vec3(0, 400, 0));
  engine.RunFrames(5);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Tweens::LocalMoveX(t, 100, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  engine.RunFrames(6);
  EXPECT_EQ(t.LocalPosition().x, 0);  // still waiting
  t.SetLocalPosition({50, 7, 0});     // moved by something else meanwhile
  // Together with the first 6 frames this makes 1 s: 0.5 s of delay and half of the tween. From 50
  // to 100 that is 50 + 0.5 * 50 = 75; a start read at creation would give 50.
  engine.RunSeconds(0.4 + 0.5);
  EXPECT_NEAR(t.LocalPosition().x, 75, 1.5f);  // half way from 50, not from 0
  EXPECT_EQ(t.LocalPosition().y, 7);           // an x tween leaves y alone
}

TEST_F(TweenTest, NegativeDelayCountsAsNone) {
  Tweens::Scale(t, {2, 2, 2}, 0.1f).SetDelay(-3);
  // Six frames are just the 0.1 s duration, so any wait added by the delay would leave the scale
  // short of 2.
  engine.RunFrames(6);
  EXPECT_EQ(t.LocalScale(), Vec3(2, 2, 2));
}

TEST_F(TweenTest, LaterTweenOnTheSamePropertyWins) {
  // Both tweens stay on y and run for the same second. The later one must have the last word in
  // each frame and also at the end, where both reach their targets.
  Tweens::LocalMoveY(t, 100, 1);
  Tweens::LocalMoveY(t, -100, 1).SetEase(Ease::Linear);
  engine.RunSeconds(0.5);
  EXPECT_NEAR(t.LocalPosition().y, -50, 2);
  engine.RunSeconds(0.6);
  EXPECT_EQ(t.LocalPosition().y, -100);
}

TEST_F(TweenTest, ColoursAreNotClampedAndTextsTweenToo) {
  auto* image = go->AddComponent<engine::Image>();
  auto* text = go->AddComponent<engine::Text>();
  // Channels far above 1 must arrive unchanged. The fade beside it may touch only the alpha of the
  // text, whose colour stays white.
  Tweens::Colour(*image, {255, 255, 255, 0.3f}, 0.2f);
  Tweens::Fade(*text, 0, 0.2f);
  engine.RunSeconds(0.25);
  EXPECT_EQ(image->color, (Color{255, 255, 255, 0.3f}));
  EXPECT_EQ(text->color, (Color{1, 1, 1, 0}));
}

TEST_F(TweenTest, WorldMoveUnderAParent) {
  SceneObject* parent = SceneObject::Create("Parent");
  parent->GetTransform().SetPosition({100, 0, 0});
  t.SetParent(&parent->GetTransform());
  // The target is in world space. With the parent at x 100, a world x of 0 is a local x of 0 - 100
  // = -100.
  Tweens::Move(t, {0, 10, 0}, 0.1f).SetEase(Ease::InQuad);
  engine.RunSeconds(0.2);
  EXPECT_TRUE(engine::Near(t.Position(), {0, 10, 0}));
  EXPECT_TRUE(engine::Near(t.LocalPosition(), {-100, 10, 0}));
}

TEST_F(TweenTest, DestroyedTargetIsDroppedWithoutItsCompletion) {
  auto* image = go->AddComponent<engine::Image>();
  int done = 0;
  Tweens::Colour(*image, {0, 0, 0, 0}, 0.2f).OnComplete([&] { ++done; });
  Tweens::Scale(t, {3, 3, 3}, 0.2f).OnComplete([&] { ++done; });
  // Three of twelve frames, so both tweens are under way when the object goes. The 30 frames after
  // that outlast their durations, and a completion that still could run would be counted.
  engine.RunFrames(3);
  engine::Destroy(go);
  engine.RunFrames(30);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(engine::TweenManager::Current().Count(), 0);
}

TEST_F(TweenTest, KillWithoutCompletingStopsWhereItStands) {
  int done = 0;
  Tweens::LocalMoveX(t, 100, 1).OnComplete([&] { ++done; });
  engine.RunFrames(10);
  float x = t.LocalPosition().x;
  // Returns the number of tweens killed. Without the second argument the value stays where the
  // tenth frame left it and the completion is dropped.
  EXPECT_EQ(Tweens::Kill(t), 1);
  engine.RunFrames(60);
  EXPECT_EQ(t.LocalPosition().x, x);
  EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, KillCompletingRunsCompletionsAtOnceAndReentrantly) {
  std::vector<std::string> order;
  // A chain whose first completion starts the next step on the same target: killing with
  // completion runs the first step's completion now; the new step it starts survives.
  Tweens::Scale(t, {1.3f, 1.2f, 1}, 0.2f).OnComplete([&] {
    order.push_back("scale");
    Tweens::LocalMove(t, {0, 400, 0}, 1).OnComplete([&] { order.push_back("rise"); });
  });
  // Still in its delay when killed, yet it is completed like a running one. Its x of 5 does not
  // last: the rise, completed after it, sets the whole position and puts x back to 0.
  Tweens::LocalMoveX(t, 5, 0.5f).SetDelay(2).OnComplete([&] {
    order.push_back("delayed");
    // Finds the rise, started by the first completion, and finishes it on the spot. The tween
    // whose completion is running is not completed again, so "delayed" is recorded once.
    Tweens::Kill(t, true);  // a nested kill from inside a completion
  });
  // Two, not three: the count covers the scale and the delayed move, while the rise was finished
  // by the nested call.
  EXPECT_EQ(Tweens::Kill(t, true), 2);
  EXPECT_EQ(t.LocalScale(), Vec3(1.3f, 1.2f, 1));
  EXPECT_EQ(t.LocalPosition(), Vec3(0, 400, 0));  // the nested kill completed the rise
  EXPECT_EQ(order, (std::vector<std::string>{"scale", "delayed", "rise"}));
  EXPECT_EQ(engine::TweenManager::Current().Count(), 0);
}

TEST_F(TweenTest, CompletionsMayDestroyTheTargetAndStartOrKillTweens) {
  SceneObject* other = SceneObject::Create("Other");
  int otherDone = 0;
  Tweens::Scale(other->GetTransform(), {2, 2, 2}, 5).OnComplete([&] { ++otherDone; });
  Tweens::LocalMoveX(t, 1, 0.1f).OnComplete([&] {
    engine::Destroy(go);
    // The other tween lasts 5 s and the test runs for 0.5 s, so its single completion and full
    // scale can only come from this kill.
    Tweens::Kill(other->GetTransform(), true);
    Tweens::LocalMoveY(t, 9, 0.1f);  // on a dying target: never applied
  });
  engine.RunSeconds(0.5);
  EXPECT_EQ(otherDone, 1);
  EXPECT_EQ(other->GetTransform().LocalScale(), Vec3(2, 2, 2));
  EXPECT_EQ(engine::TweenManager::Current().Count(), 0);
}

TEST_F(TweenTest, FailingCompletionIsLoggedAndOthersGoOn) {
  int done = 0;
  // Both tweens end on the same frame, so the exception is thrown while the other completion is
  // still to be handled.
  Tweens::LocalMoveX(t, 1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
  Tweens::LocalMoveY(t, 1, 0.1f).OnComplete([&] { ++done; });
  engine.RunSeconds(0.2);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(log->Contains("boom", engine::LogLevel::Error));
}

TEST_F(TweenTest, RunsOnScaledGameTimeAndStopsWhilePaused) {
  Tweens::LocalMoveX(t, 100, 1).SetEase(Ease::Linear);
  engine.SetPaused(true);
  engine.RunFrames(30);
  EXPECT_EQ(t.LocalPosition().x, 0);
  engine.SetPaused(false);
  engine::Time::SetTimeScale(0.5);
  engine.RunFrames(60);  // one second of frames, half a second of game time
  // Half a second of game time covers half of the way. The tolerance of 1 allows for one frame,
  // which moves x by 100 * 0.5 / 60, about 0.83.
  EXPECT_NEAR(t.LocalPosition().x, 50, 1);
}

// A paused game (time scale 0) still animates its dialog; the application's pause stops both.
TEST_F(TweenTest, IndependentTweensRunOnUnscaledTimeButStopWhileTheApplicationIsPaused) {
  engine::Transform& dialog = SceneObject::Create("Dialog")->GetTransform();
  // The dialog sees 0.5 s, nothing during the pause, then another 0.5 s, so it ends at 100. The
  // game tween gets only the last 30 frames at half speed: 0.25 s, which is x 25.
  int opened = 0;
  Tweens::LocalMoveX(t, 100, 1).SetEase(Ease::Linear);
  Tweens::LocalMoveX(dialog, 100, 1)
      .SetEase(Ease::Linear)
      .SetIndependentUpdate(true)
      .OnComplete([&] { ++opened; });
  engine::Time::SetTimeScale(0);
  engine.RunFrames(30);
  EXPECT_EQ(t.LocalPosition().x, 0);
  EXPECT_NEAR(dialog.LocalPosition().x, 50, 1);
  engine.SetPaused(true);
  engine.RunFrames(30);
  EXPECT_NEAR(dialog.LocalPosition().x, 50, 1);
  engine.SetPaused(false);
  engine::Time::SetTimeScale(0.5);  // the scale does not slow it either
  engine.RunFrames(30);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(dialog.LocalPosition().x, 100);
  EXPECT_NEAR(t.LocalPosition().x, 25, 1);
}

TEST_F(TweenTest, SnappingRoundsToWholeUnits) {
  Tweens::LocalMoveX(t, 10, 1, true).SetEase(Ease::Linear);
  // After 7 frames the unrounded value is 10 * 7 / 60, about 1.17, so the check for a whole number
  // fails without snapping. Rounded it is 1, which shows that the tween has moved at all.
  engine.RunFrames(7);
  float x = t.LocalPosition().x;
  EXPECT_EQ(x, std::round(x));
  EXPECT_GT(x, 0);
}

TEST(EaseTest, CurvesAtTheirKnownPoints) {
  // The overshoot matters to the Back curves and is 0 in the other rows. OutBack may pass 1 on the
  // way, as 2.125 shows, but must end on 1 whatever the overshoot. InBack mirrors it and dips
  // below 0 by the amount OutBack rises above 1.
  struct Case {
    Ease ease;
    float t, overshoot, want;
  } cases[] = {
      {Ease::Linear, 0.25f, 0, 0.25f},
      {Ease::InQuad, 0.5f, 0, 0.25f},
      {Ease::OutQuad, 0.5f, 0, 0.75f},
      {Ease::Unset, 0.5f, 0, 0.75f},  // the default
      {Ease::OutSine, 0.5f, 0, 0.70710678f},
      {Ease::InSine, 0.5f, 0, 0.29289322f},
      {Ease::InOutQuad, 0.25f, 0, 0.125f},
      {Ease::OutBack, 0.5f, 1.70158f, 1.0876975f},
      {Ease::OutBack, 0.5f, 1, 1.0f},     // (-0.5)^2 * (2 * -0.5 + 1) + 1
      {Ease::OutBack, 0.5f, 10, 2.125f},  // 0.25 * (-5.5 + 10) + 1
      {Ease::OutBack, 1, 10, 1},
      {Ease::InBack, 0.5f, 1.70158f, -0.0876975f},
  };
  for (auto& c : cases)
    EXPECT_NEAR(engine::Evaluate(c.ease, c.t, c.overshoot), c.want, 1e-5f)
        << int(c.ease) << " at " << c.t;
}

}  // namespace

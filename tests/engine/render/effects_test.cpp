// Camera conversions, particle systems and trails.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class EffectsTest : public testsupport::EngineTest {
 protected:
  // With this screen and an orthographic size of 960, half the height, the camera sees 1080 x 1920
  // world units: one unit per pixel.
  EffectsTest() { Screen::SetSize(1080, 1920); }
};

TEST_F(EffectsTest, OrthographicCameraConversionsRoundTrip) {
  auto* cam = SceneObject::Create("Camera")->AddComponent<Camera>();
  cam->orthographicSize = 960;
  cam->GetTransform().SetPosition({100, 200, -10});
  EXPECT_TRUE(Near(cam->WorldToViewportPoint({100, 200, 0}), {0.5f, 0.5f, 10}));
  // The top right corner: 100 + 540 = 640 and 200 + 960 = 1160. The z is the distance from the
  // camera, 5 - (-10) = 15.
  EXPECT_TRUE(Near(cam->WorldToViewportPoint({640, 1160, 5}), {1, 1, 15}));
  // The way back from the bottom left corner: 100 - 540 = -440, 200 - 960 = -760, and a depth of
  // 10 from z -10 gives 0.
  EXPECT_TRUE(Near(cam->ViewportToWorldPoint({0, 0, 10}), {-440, -760, 0}));
  // A turned camera: the viewport follows its axes.
  cam->GetTransform().SetEulerAngles({0, 0, 90});
  Vec3 w{130, 250, 3};
  EXPECT_TRUE(Near(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(w)), w, 1e-2f));
}

TEST_F(EffectsTest, ParticleSystemIsStoppedBeforePlayAndAfterItsParticlesRunOut) {
  SceneObject* go = SceneObject::Create("Boom");
  // Kept inactive while the fields are set, so the system wakes with these values and not with its
  // defaults.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->duration = 0.5f;
  ps->startLifetime = 0.4f;
  go->SetActive(true);
  EXPECT_TRUE(ps->IsStopped());  // never played
  ps->Play();
  EXPECT_FALSE(ps->IsStopped());
  // Play emits the burst immediately, before any frame has run.
  EXPECT_EQ(ps->ParticleCount(), ps->burstCount);
  engine.RunSeconds(0.6);  // emission over, the burst already gone
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsStopped());
}

TEST_F(EffectsTest, LoopingSystemsPlayOnAwakeAndNeverStopByThemselves) {
  SceneObject* go = SceneObject::Create("Smoke");
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->loop = true;
  ps->duration = 0.25f;
  ps->burstCount = 4;
  ps->rateOverTime = 8;
  // Long enough that no particle dies during the test, so the count is everything ever emitted.
  ps->startLifetime = 100;
  go->SetActive(true);  // play on awake: the first burst
  EXPECT_EQ(ps->ParticleCount(), 4);
  // Binary steps, so the cycles end exactly: a burst on each of the four, and 8 from the rate.
  for (int i = 0; i < 8; ++i) ps->Simulate(0.125f);
  EXPECT_TRUE(ps->IsPlaying());
  // Eight steps of 0.125 s make one second, four cycles of 0.25 s. The waking burst of 4, four
  // bursts of 4 and 8 from the rate give 28.
  EXPECT_EQ(ps->ParticleCount(), 4 + 4 * 4 + 8);
  engine.RunSeconds(2);
  EXPECT_TRUE(ps->IsPlaying());
  // Stopping with true also clears the particles, which would otherwise live on and keep the
  // system from counting as stopped.
  ps->Stop(true);
  EXPECT_TRUE(ps->IsStopped());
}

TEST_F(EffectsTest, TrailRecordsOnlyWhileEnabledAndForgetsOldPoints) {
  SceneObject* go = SceneObject::Create("Tail");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.1f;
  for (int i = 0; i < 30; ++i) {
    go->GetTransform().SetPosition({float(i * 10), 0, 0});
    engine.RunFrame();
  }
  // At 60 frames a second 0.1 s spans about 6 points. The bounds leave room for the ends, while
  // all 30 positions would be far too many.
  EXPECT_GE(trail->Points().size(), 5u);
  EXPECT_LE(trail->Points().size(), 8u);  // 0.1 s of 1/60 s frames
  trail->SetEnabled(false);
  // Disabling drops the points at once, without waiting for a frame.
  EXPECT_TRUE(trail->Points().empty());
  go->GetTransform().SetPosition({0, 500, 0});
  engine.RunFrames(3);
  EXPECT_TRUE(trail->Points().empty());
}

}  // namespace

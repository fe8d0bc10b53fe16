// The enemy field's timers, warning line and bursts; the main scene's gifts, UFO and targets;
// the aim area.
#include <gtest/gtest.h>

#include "app/defult_object_manager.h"
#include "engine/core/destruction.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "play_field_fixture.h"
#include "support/ui_scene.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using gameplaytest::PlayFieldTest;

TEST_F(PlayFieldTest, GenerationTickEvery2point6SecondsAndAFailingOneDoesNotRepeat) {
  engine.RunSeconds(2.7);
  EXPECT_NEAR(control->timer, 0.1f, 0.03f);  // reset with no callback installed
  Run(R"(
    ticks = 0
    MainControl.Instance().EnemyContainer.gameObject:GetComponent("EnemyControl")
      :SetGenerateLuaCall(function() ticks = ticks + 1; error("spawn broke") end)
  )");
  engine.RunSeconds(5.3);
  EXPECT_EQ(Number("ticks"), 2);
  EXPECT_EQ(log->Count("spawn broke"), 2);
  // A script shortens the interval for later levels; no value makes it tick every step.
  control->timer = 0;
  Run(R"(
    ticks = 0
    MainControl.Instance().EnemyContainer.gameObject:GetComponent("EnemyControl").generateInterval = 1.5
  )");
  engine.RunSeconds(3.05);
  EXPECT_EQ(Number("ticks"), 2);
  Run(R"(
    ticks = 0
    MainControl.Instance().EnemyContainer.gameObject:GetComponent("EnemyControl").generateInterval = 0
  )");
  engine.RunSeconds(1.0);
  EXPECT_LE(Number("ticks"), 5);
}

TEST_F(PlayFieldTest, WarningLineFollowsTheFirstBlockFromTheFirstSecond) {
  cordon->SetActive(true);
  SceneObject* far = Block("Far", {0, 800, 0});  // first child: not near the line
  EnemyOf(far).overflowY = -420;
  engine.RunSeconds(0.9);
  EXPECT_TRUE(cordon->ActiveSelf());  // untouched in the first second
  engine.RunSeconds(0.2);
  EXPECT_FALSE(cordon->ActiveSelf());
  engine::DestroyImmediate(far);
  cordon->SetActive(true);
  engine.RunSeconds(0.2);
  EXPECT_TRUE(cordon->ActiveSelf());  // an empty field leaves it as it was
  // A first "Enemy" without an Enemy component changes nothing either.
  SceneObject* odd = Child(&mc->EnemyContainer->GetGameObject(), "Odd");
  odd->SetTag("Enemy");
  engine.RunSeconds(0.2);
  EXPECT_TRUE(cordon->ActiveSelf());
}

TEST_F(PlayFieldTest, PlayBoomTypesAndSelfRemovingBursts) {
  for (int type : {0, 5, 7, 1}) control->PlayBoom({10, 20, 0}, type);
  control->PlayBoom({0, 0, 0}, 3);
  SceneObject* field = &mc->EnemyContainer->GetGameObject();
  EXPECT_EQ(CountIn(field, "BoomEffect1"), 4);
  EXPECT_EQ(CountIn(field, "BoomEffect3"), 1);
  SceneObject* first = field->FindDirectChild("BoomEffect1(Clone)");
  ASSERT_TRUE(first);
  EXPECT_TRUE(engine::Near(first->GetTransform().LocalPosition(), {10, 20, 0}));
  EXPECT_TRUE(first->GetComponent<engine::ParticleSystem>()->IsPlaying());
  engine.RunSeconds(0.7);
  EXPECT_EQ(CountIn(field, "BoomEffect"), 0);
  // Without any particle system an effect goes on its first frame.
  SceneObject* bare = Child(field, "Bare");
  bare->AddComponent<vuz::ParticleAutoDestruction>();
  engine.RunFrames(2);
  EXPECT_FALSE(field->FindDirectChild("Bare"));
}

TEST_F(PlayFieldTest, GiftTimersTickOnTheirIntervalsAndFreezeWhilePaused) {
  Run(R"(
    gifts = {}
    MainControl.Instance():SetGiftCallback(function(kind)
      gifts[#gifts + 1] = kind .. "@" .. Time.time
    end)
  )");
  engine.RunSeconds(19.9);
  EXPECT_EQ(Number("#gifts"), 0);
  engine.RunSeconds(0.2);
  Run(R"(assert(#gifts == 1 and gifts[1]:sub(1, 2) == "3@", gifts[1]))");
  mc->RsetGiftTime(3);
  mc->IsSuspendGame = true;
  engine.RunSeconds(40);
  EXPECT_EQ(Number("#gifts"), 1);  // suspended: nothing advances
  mc->IsSuspendGame = false;
  engine.RunSeconds(30.1);
  EXPECT_EQ(Number("#gifts"), 2);
}

TEST_F(PlayFieldTest, UfoFliesNineLegsThenTheTenthJumpsAndItCloses) {
  engine::Screen::SetSize(1081, 1920);
  mc->ShowUFO();
  engine::Transform& ufo = *mc->TransUFO.Get();
  EXPECT_TRUE(ufo.GetGameObject().ActiveSelf());
  float start = ufo.LocalPosition().x;
  EXPECT_EQ(std::fabs(start), 540);  // 1081 / 2 drops the half pixel
  engine.RunSeconds(5);
  EXPECT_EQ(ufo.LocalPosition().x, -start);  // the first leg crossed
  engine.RunSeconds(5 * 8);                  // legs two to nine
  EXPECT_EQ(mc->UFOFlyTime, 27);
  engine.RunFrame();
  EXPECT_TRUE(ufo.GetGameObject().ActiveSelf());
  EXPECT_EQ(mc->UFOFlyTime, 30);  // the tenth has started
  engine.RunFrame();
  EXPECT_FALSE(ufo.GetGameObject().ActiveSelf());
  EXPECT_FALSE(mc->isShowUFO);
  EXPECT_EQ(engine::TweenManager::Current().Count(), 0);
}

TEST_F(PlayFieldTest, ShowingTheUfoAgainMidLegStartsAFreshFlight) {
  mc->ShowUFO();
  engine.RunSeconds(2);
  mc->ShowUFO();  // the old leg's tweens go without completing
  EXPECT_EQ(mc->UFOFlyTime, 0);
  engine.RunSeconds(0.1);
  int dir = mc->UFOFlyDirection;
  engine.RunSeconds(4.0);
  EXPECT_EQ(mc->UFOFlyDirection, dir);  // no stale completion flipped it mid-flight
  mc->CloseUFO();
  EXPECT_FALSE(mc->TransUFO->GetGameObject().ActiveSelf());
  mc->CloseUFO();  // with no leg it only hides
}

TEST_F(PlayFieldTest, TargetsAndConversions) {
  EXPECT_EQ(mc->GetCoinPos(), Vec3(0, 750, 1));
  EXPECT_EQ(mc->GetAddStarPos(), Vec3(300, 900, 0));
  auto* scene = SceneObject::Create("SceneCam")->AddComponent<engine::Camera>();
  auto* ui = SceneObject::Create("UiCam")->AddComponent<engine::Camera>();
  scene->orthographicSize = 5;
  ui->orthographicSize = 960;
  SceneObject* target = Child(main, "Target");
  main->GetTransform().SetPosition({0, 100, 0});
  Vec3 got =
      vuz::MainControl::ScenePositionToUIPosition(scene, ui, {2.5f, 5, 0}, &target->GetTransform());
  EXPECT_TRUE(engine::Near(got, {480, 860, 0}, 1e-2f));
  EXPECT_EQ(vuz::MainControl::ScenePositionToUIPosition(nullptr, ui, {}, &target->GetTransform()),
            Vec3());
  engine::DestroyImmediate(main);
  EXPECT_EQ(vuz::MainControl::Instance(), nullptr);
}

// The aim area hears the event system: a press on it, a drag past the threshold, leaving it
// and a release, as a finger does them.
TEST_F(PlayFieldTest, AimPressAndDragPlaceTheMarkerAlikeAndLeavingOrReleasingEndsAiming) {
  engine::Screen::SetSize(1080, 1920);
  testsupport::UiScene ui;
  SceneObject* reg = SceneObject::Create("Registry");
  reg->AddComponent<vuz::DefultObjectManager>()->width = 720;
  // 1080 x 800 across the middle of the screen, at local y 0 on the canvas.
  SceneObject* area = ui.Box("AimArea", nullptr, 540, 960);
  area->GetUiTransform()->SetSizeDelta({1080, 800});
  SceneObject* marker = Child(area, "Marker");
  marker->SetActive(false);
  auto* aim = area->AddComponent<vuz::AimControl>();
  aim->transAim = &marker->GetTransform();
  auto local = [&] { return marker->GetTransform().LocalPosition(); };

  ui.Sample(1000, 960, true);
  EXPECT_TRUE(vuz::AimControl::IsAiming);
  EXPECT_TRUE(marker->ActiveSelf());
  EXPECT_TRUE(engine::Near(local(), {460, 0, 0})) << local().x;
  // Past the drag threshold: z 1, and x in the same units as the press (the registry's width
  // plays no part, or the marker would jump on the first drag).
  ui.Sample(1000, 975, true);
  EXPECT_TRUE(engine::Near(local(), {460, 15, 1}, 1e-3f)) << local().x;
  EXPECT_TRUE(engine::Near(vuz::AimControl::aimPos, marker->GetTransform().Position()));
  ui.Sample(1000, 1500, true);  // off the area with the finger still down: a last drag, then exit
  EXPECT_FALSE(vuz::AimControl::IsAiming);
  EXPECT_FALSE(marker->ActiveSelf());
  EXPECT_TRUE(engine::Near(local(), {460, 540, 1}, 1e-3f)) << local().y;
  EXPECT_TRUE(engine::Near(vuz::AimControl::aimPos, marker->GetTransform().Position()));  // kept
  ui.Sample(1000, 1500, false);

  ui.Sample(100, 700, true);
  EXPECT_TRUE(vuz::AimControl::IsAiming);
  EXPECT_TRUE(engine::Near(local(), {-440, -260, 0}));
  ui.Sample(100, 700, false);
  EXPECT_FALSE(vuz::AimControl::IsAiming);
  EXPECT_FALSE(marker->ActiveSelf());

  // Odd width: the centre press lands half a pixel right of the middle.
  engine::Screen::SetSize(1081, 1920);
  engine::PointerEventData centre;
  centre.position = {540.5f, 960};
  aim->OnPointerDown(centre);
  EXPECT_NEAR(local().x, 0.5f, 1e-4);
  // Disabled while pressed: no release will come, aiming ends now.
  area->SetActive(false);
  EXPECT_FALSE(vuz::AimControl::IsAiming);
}

// On a half-size screen under a canvas scaled to a 1080 x 1920 reference the finger lands
// where it does on the reference screen: the press hits the area and the marker is placed
// in canvas units.
TEST_F(PlayFieldTest, AimFollowsTheFingerInCanvasUnitsOnAScaledScreen) {
  engine::Screen::SetSize(540, 960);
  testsupport::UiScene ui;
  auto* scaler = ui.canvas->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
  engine.RunFrame();
  SceneObject* area = ui.Box("AimArea", nullptr, 540, 960);
  area->GetTransform().SetLocalPosition({0, 0, 0});
  area->GetUiTransform()->SetSizeDelta({1080, 800});
  SceneObject* marker = Child(area, "Marker");
  marker->SetActive(false);
  area->AddComponent<vuz::AimControl>()->transAim = &marker->GetTransform();
  auto local = [&] { return marker->GetTransform().LocalPosition(); };
  ui.Sample(500, 480, true);
  ASSERT_TRUE(vuz::AimControl::IsAiming);
  EXPECT_TRUE(engine::Near(local(), {460, 0, 0})) << local().x << " " << local().y;
  ui.Sample(500, 490, true);
  EXPECT_TRUE(engine::Near(local(), {460, 20, 1})) << local().x << " " << local().y;
  ui.Sample(500, 490, false);
  engine::Screen::SetSize(1080, 1920);
}

}  // namespace

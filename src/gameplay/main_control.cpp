/*
 * Runs three gift timers and the UFO's flight, and works out the points that effects fly to.
 * Update ticks the timers, which report gifts 1, 2 and 3 to the scripts, and while the UFO is
 * shown starts a new leg whenever the last one has ended. ShowUFO and CloseUFO reset the flight
 * state that Update and StartLeg share. Script calls and tween completions may destroy the
 * controller, so Update and CloseUFO check a weak reference to it before going on.
 */
#include "gameplay/main_control.h"

#include "ads/ad_pause.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/ui_transform.h"
#include "engine/log/log.h"
#include "engine/loop/time.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "gameplay/guarded_call.h"

namespace vuz {

using engine::Vec3;

void MainControl::Start() {
  instance_ = this;
}

// Other types change nothing. The running timer is kept, so one already at 40 s fires on the next
// running Update once its interval becomes 30.
void MainControl::RsetGiftTime(int nType) {
  if (nType == 1) intervalUFO = 150;
  if (nType == 2) intervalBigGift = 190;
  if (nType == 3) intervalSmallGift = 30;
}

void MainControl::Tick(float& timer, float interval, int gift) {
  timer += float(engine::Time::DeltaTime());
  if (timer < interval) return;
  // Reset first: a callback that fails must not fire again every frame.
  timer = 0;
  GuardedCall(onLuaCall, "MainControl gift callback", gift);
}

void MainControl::Update() {
  if (AdPause::ShouldSkipStep()) return;
  if (MainControl* mc = Instance(); mc && mc->IsSuspendGame) return;
  engine::WeakRef<MainControl> self = this;
  // Each leg adds 3 when it starts, so the tenth brings this to 30 and the next running Update
  // closes the UFO. That leaves nine full legs of 5 s, about 45 s.
  if (UFOFlyTime >= 30) {
    isShowUFO = false;
    CloseUFO();
    timerUFO = 0;
  }
  Tick(timerUFO, intervalUFO, 1);
  if (!self) return;
  Tick(timerBigGift, intervalBigGift, 2);
  if (!self) return;
  Tick(timerSmallGift, intervalSmallGift, 3);
  if (!self) return;
  if (!isShowUFO) {
    UFOFlyTime = 0;
    return;
  }
  if (isUFOFlying) return;
  StartLeg();
}

void MainControl::StartLeg() {
  engine::Transform* ufo = TransUFO.Get();
  if (!ufo) {
    engine::Log::Warning("MainControl: no TransUFO, the UFO cannot fly");
    isShowUFO = false;
    return;
  }
  // Half the screen in the UI's units: the UFO crosses it on every screen size.
  int h = int(engine::Canvas::ScreenWidthIn(ufo->GetGameObject())) / 2;
  // With a width of 1080, direction 0 flies to 540 and direction 1 to -540. ShowUFO places the UFO
  // at the opposite edge to match.
  float x = UFOFlyDirection == 0 ? float(h) : float(-h);
  float y = float(engine::Random::Range(-200, 200));
  engine::Tweens::LocalMoveX(*ufo, x, 5);
  // The completion may outlive this controller: it holds it weakly.
  engine::WeakRef<MainControl> self = this;
  // Both moves last 5 s, so one completion ends the leg. It turns the direction round, and the
  // next Update finds isUFOFlying false and starts the way back.
  engine::Tweens::LocalMoveY(*ufo, y, 5).SetEase(engine::Ease::OutBack, 10).OnComplete([self] {
    if (MainControl* mc = self.Get()) {
      mc->isUFOFlying = false;
      mc->UFOFlyDirection = mc->UFOFlyDirection == 0 ? 1 : 0;
    }
  });
  isUFOFlying = true;
  UFOFlyTime += 3;
}

void MainControl::ShowUFO() {
  // The upper bound is exclusive, so this gives 0 or 1.
  UFOFlyDirection = engine::Random::Range(0, 2);
  if (engine::Transform* ufo = TransUFO.Get()) {
    int h = int(engine::Canvas::ScreenWidthIn(ufo->GetGameObject())) / 2;
    // A leg still under way would finish later and turn the new flight round.
    engine::Tweens::Kill(*ufo, false);
    ufo->SetLocalPosition({UFOFlyDirection == 0 ? float(-h) : float(h), 0, 0});
    ufo->GetGameObject().SetActive(true);
  } else {
    engine::Log::Warning("MainControl: no TransUFO to show");
  }
  UFOFlyTime = 0;
  isUFOFlying = false;
  // Set even without a TransUFO; StartLeg then warns and clears it again.
  isShowUFO = true;
}

void MainControl::CloseUFO() {
  engine::WeakRef<MainControl> self = this;
  if (engine::Transform* ufo = TransUFO.Get()) {
    engine::Tweens::Kill(*ufo, true);
    if (!self) return;
    // Fetched again, because ending the tweens may have run completions that removed the UFO.
    if (engine::Transform* still = TransUFO.Get()) still->GetGameObject().SetActive(false);
  }
  // Reset after the kill, since a leg's completion changes the flight state too.
  isShowUFO = false;
  isUFOFlying = false;
  UFOFlyTime = 0;
}

Vec3 MainControl::GetCoinPos() {
  float y0 = 0, h = 0;
  if (engine::Transform* ec = EnemyContainer.Get()) {
    y0 = ec->LocalPosition().y;
    if (auto* rt = dynamic_cast<engine::UiTransform*>(ec)) h = rt->GetRect().height;
  }
  // A container at y 100 with height 800 gives 100 + 400 - 50 = 450, that is 50 below its top edge
  // if its pivot is central. Without a container the result is (0, -50, 1).
  CoinPos = {0, y0 + h * 0.5f - 50, 1};
  return CoinPos;
}

Vec3 MainControl::GetAddStarPos() const {
  if (engine::SceneObject* s = AddStar.Get()) return s->GetTransform().Position();
  return {};
}

Vec3 MainControl::ScenePositionToUIPosition(engine::Camera* sceneCamera, engine::Camera* uiCamera,
                                            Vec3 posInScene, engine::Transform* uiTarget) {
  if (!sceneCamera || !uiCamera || !uiTarget) {
    engine::Log::Warning(
        "MainControl.ScenePositionToUIPosition: a camera or the target is missing");
    return {};
  }
  Vec3 viewport = sceneCamera->WorldToViewportPoint(posInScene);
  // The viewport point is relative to the view, so it carries over between the cameras. The target
  // is really moved there, and its parent's transform then yields the local position to return.
  uiTarget->SetPosition(uiCamera->ViewportToWorldPoint(viewport));
  Vec3 local = uiTarget->LocalPosition();
  return {local.x, local.y, 0};
}

VUZ_REGISTER_COMPONENT(MainControl, engine::Component) {
  c.Field("TopContainer", &MainControl::TopContainer)
      .Field("EnemyContainer", &MainControl::EnemyContainer)
      .Field("BottomContainer", &MainControl::BottomContainer)
      .Field("EffectContainer", &MainControl::EffectContainer)
      .Field("GiftContainer", &MainControl::GiftContainer)
      .Field("TransUFO", &MainControl::TransUFO)
      .Field("TxtMoney", &MainControl::TxtMoney)
      .Field("GoldCoinModle", &MainControl::GoldCoinModle)
      .Field("StarCoinModle", &MainControl::StarCoinModle)
      .Field("AddStar", &MainControl::AddStar)
      .Field("IsSuspendGame", &MainControl::IsSuspendGame)
      .Field("intervalUFO", &MainControl::intervalUFO)
      .Field("intervalBigGift", &MainControl::intervalBigGift)
      .Field("intervalSmallGift", &MainControl::intervalSmallGift);
}

}  // namespace vuz

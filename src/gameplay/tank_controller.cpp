/*
 * Drives a turret that aims and fires by itself while isLaunch is set. A physics step advances the
 * timer, turns the barrel and, once shootRate is reached, fires a bullet and tells the script. The
 * turn comes before the shot, so the bullet leaves along the newest barrel direction. The
 * coroutines turn the barrel per frame instead and are created by name in MakeNamedRoutine. An
 * advert stops the whole step, while a suspended scene holds back only the bullet.
 */
#include "gameplay/tank_controller.h"

#include <string>

#include "ads/ad_pause.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_copier.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/loop/time.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/trail_renderer.h"
#include "gameplay/aim_control.h"
#include "gameplay/bullet.h"
#include "gameplay/guarded_call.h"
#include "gameplay/once_log.h"
#include "gameplay/scene_suspension.h"

namespace vuz {

using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

void TankController::FixedUpdate() {
  if (AdPause::ShouldSkipStep()) return;
  if (!isLaunch) return;
  float dt = float(engine::Time::FixedDeltaTime());
  timer += dt;
  RotateToBrick(dt);
  if (timer >= shootRate) {
    GenerateShootBullet();
    timer = 0;
    // Runs at each interval, also when no bullet could be made. It is the last act of the step, so
    // no member is read here after script code has run.
    GuardedCall(shootLuaCall, "TankController shot callback");
  }
}

Transform* TankController::GetNearestBrick() {
  std::vector<SceneObject*> enemies = SceneObject::FindGameObjectsWithTag("Enemy");
  Transform& self = GetTransform();
  // With no enemy the turret is its own target. RotateToBrick then gets a zero pull, and the blend
  // only shortens the up vector without turning it. The list in bricks keeps its earlier content.
  if (enemies.empty()) return &self;
  bricks.clear();
  for (SceneObject* e : enemies) bricks.emplace_back(&e->GetTransform());
  Vec3 at = self.Position();
  Transform* best = nullptr;
  float bestDist = 0;
  for (auto& ref : bricks) {
    Transform* t = ref.Get();
    Vec3 p = t->Position();
    float dx = p.x - at.x, dy = p.y - at.y;
    float d = dx * dx + dy * dy;  // x-y plane only; squared keeps the order
    // The strict comparison keeps the first found of two equal distances. Offsets (3, 4) and (0,
    // 6) give 25 and 36, so the first is nearer.
    if (!best || d < bestDist) {
      best = t;
      bestDist = d;
    }
  }
  return best;
}

void TankController::RotateToBrick(float t) {
  Transform* nearest = GetNearestBrick();
  // The aim point wins over the nearest block, but the search above has already run, so bricks is
  // refreshed while aiming too.
  Vec3 target = AimControl::IsAiming ? Vec3{AimControl::aimPos.x, AimControl::aimPos.y, 0}
                                     : Vec3{nearest->Position().x, nearest->Position().y, 0};
  Transform& self = GetTransform();
  Vec3 at = self.Position();
  // The factor makes the offset outweigh the up vector even for a small t. With up at (0, 1), a
  // target 5 units to the right and t 0.02, the blend is (10, 0.98), almost fully turned. A nearer
  // target pulls less and turns the barrel more slowly.
  Vec3 pull = Vec3{target.x - at.x, target.y - at.y, 0} * 100;
  // A blend that lands on zero names no direction; SetUp keeps the rotation then.
  self.SetUp(Vec3::Lerp(self.Up(), pull, t));
}

// Prefers the child of buttleModels named for the level, such as Bullet3 for level 3, and falls
// back to buttleModel; without either it returns null. Activation, force and attack value are
// added by GenerateShootBullet, so a direct caller gets a bare copy.
SceneObject* TankController::GetBulletGO() {
  generagePos = GetGameObject().GetTransform().Position();
  SceneObject* tmpl = nullptr;
  if (SceneObject* models = buttleModels.Get())
    tmpl = models->FindDirectChild("Bullet" + std::to_string(tankLevel));
  if (!tmpl) tmpl = buttleModel.Get();
  if (!tmpl) {
    WarnOnce(warnedNoTemplate_, "TankController: no bullet template for level " +
                                    std::to_string(tankLevel) + " and no buttleModel");
    return nullptr;
  }
  return engine::SceneCopier::Instantiate(*tmpl, generagePos, engine::Quat{}, ballParent.Get());
}

void TankController::GenerateShootBullet() {
  // FixedUpdate tests only the advert pause, and scripts can call this method directly, so
  // suspension is checked here.
  if (SceneSuspension::IsSuspended()) return;
  SceneObject* bullet = GetBulletGO();
  if (!bullet) return;
  bullet->SetActive(true);
  // Either child may be absent. The trails take isAcc as it is at the moment of firing;
  // SetAccState does not reach bullets already fired.
  for (const char* name : {"Tail", "Tail1"})
    if (SceneObject* tail = bullet->FindDirectChild(name))
      if (auto* trail = tail->GetComponent<engine::TrailRenderer>()) trail->SetEnabled(isAcc);
  // The force has strength 3 along the barrel: up at (0.6, 0.8) gives (1.8, 2.4).
  Vec3 up = GetTransform().Up();
  if (auto* rb = bullet->GetComponent<engine::Rigidbody2D>())
    rb->AddForce({3 * up.x, 3 * up.y}, engine::ForceMode2D::Force);
  else
    WarnOnce(warnedNoBody_, "TankController: the bullet template has no Rigidbody2D");
  bullet->GetTransform().SetRotation(GetTransform().Rotation());
  if (auto* b = bullet->GetComponent<Bullet>())
    b->SetAttack(attackVal);
  else
    WarnOnce(warnedNoBullet_, "TankController: the bullet template has no Bullet");
}

// Ends coroutines only. FixedUpdate turns and fires by isLaunch, which stays as it is.
void TankController::StopAimNearestBrick() {
  StopRoutine(std::string_view("StartRotate"));
  StopShootBullet();
}

void TankController::StopShootBullet() {
  StopRoutine(std::string_view("Shoot"));
  if (shootRoutine.id) StopRoutine(shootRoutine);
}

// Runs until it is stopped and idles while isLaunch is off. The direction is taken by value,
// because the coroutine still needs it after the caller's argument is gone.
engine::Routine TankController::StartRotate(Vec3 targetDirction) {
  for (;;) {
    if (isLaunch)
      GetTransform().SetUp(
          Vec3::Lerp(GetTransform().Up(), targetDirction, float(engine::Time::DeltaTime())));
    co_await engine::NextFrame();
  }
}

// Makes the same turn as FixedUpdate but by frame time; when both run, their turns add up.
engine::Routine TankController::StartRotateSlef() {
  for (;;) {
    if (isLaunch) RotateToBrick(float(engine::Time::DeltaTime()));
    co_await engine::NextFrame();
  }
}

engine::Routine TankController::MakeNamedRoutine(std::string_view name) {
  // Started by name there is no direction argument: the current barrel is kept.
  if (name == "StartRotate") return StartRotate(GetTransform().Up());
  if (name == "StartRotateSlef") return StartRotateSlef();
  return {};
}

void TankController::OnDestroy() {
  bricks.clear();
  shootLuaCall = {};  // dropped, not disposed: the scripts own it
}

// attackVal and isAcc are not listed; SetAttack and SetAccState supply them at run time.
VUZ_REGISTER_COMPONENT(TankController, engine::Component) {
  c.Field("isLaunch", &TankController::isLaunch)
      .Field("isPlayerOper", &TankController::isPlayerOper)
      .Field("buttleModel", &TankController::buttleModel)
      .Field("buttleModels", &TankController::buttleModels)
      .Field("ballParent", &TankController::ballParent)
      .Field("shootAtack", &TankController::shootAtack)
      .Field("shootRate", &TankController::shootRate)
      .Field("shootSpeed", &TankController::shootSpeed)
      .Field("shootDouble", &TankController::shootDouble)
      .Field("fortLv", &TankController::fortLv)
      .Field("tankLevel", &TankController::tankLevel);
}

}  // namespace vuz

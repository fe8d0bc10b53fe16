/*
 * Moves a block down on each physics step, takes bullet hits and hands its death and its overflow
 * to script callbacks. Contacts and direct calls meet in TakeDamage, which either refreshes the
 * texts through SetBlood and flashes, or starts the death effects and calls the death handle. That
 * handle doubles as the alive mark: once it is taken out, further hits only flash until a new one
 * is installed. Nothing here destroys the block itself, only the copies made for effects.
 */
#include "gameplay/enemy.h"

#include <limits>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_copier.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/collision_2d.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/bullet.h"
#include "gameplay/enemy_control.h"
#include "gameplay/game_tools.h"
#include "gameplay/guarded_call.h"
#include "gameplay/main_control.h"
#include "gameplay/once_log.h"
#include "gameplay/scene_suspension.h"

namespace vuz {

using engine::SceneObject;
using engine::Tweens;
using engine::Vec3;

namespace {

// Hit points saturate instead of wrapping: a dead block stays dead, a heal stays a heal.
int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t r;
  if (!__builtin_sub_overflow(a, b, &r)) return r;
  // The sign of b tells which end was passed: taking away a positive number can only overflow
  // downward, so the minimum plus 5, less 10, gives the minimum.
  return b > 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

void DestroyLater(engine::WeakRef<SceneObject> go) {
  // The object may be gone before its tween completes, so completions hold it weakly and it is
  // checked here.
  if (SceneObject* o = go.Get()) engine::Destroy(o);
}

}  // namespace

void Enemy::FindTexts() {
  SceneObject& go = GetGameObject();
  auto textOf = [&](const char* name) -> engine::Text* {
    SceneObject* c = go.FindDirectChild(name);
    return c ? c->GetComponent<engine::Text>() : nullptr;
  };
  TxtBlood = textOf("TxtBlood");
  TxtUint = textOf("TxtUint");
}

// Also called on first need: a block hit in the step it spawns is hit before its Start.
void Enemy::FindShadow() {
  goShadow = GetGameObject().FindDirectChild("imgShadow");
  SceneObject* con = GetGameObject().FindDirectChild("shadowContainer");
  transShadowCon = con ? &con->GetTransform() : nullptr;
}

void Enemy::Start() {
  FindTexts();
  pos = GetTransform().LocalPosition();
  FindShadow();
}

void Enemy::SetBlood(int64_t blood) {
  if (!TxtBlood) FindTexts();
  bloodVal = blood;
  // 12345 gives "1" and "M", 2500 gives "2" and "K": the quotient is cut down to a whole number.
  auto form = GameTools::UnitConvert(blood);
  engine::Text* digits = TxtBlood.Get();
  engine::Text* unit = TxtUint.Get();
  if (digits) digits->SetText(form[0]);
  if (unit) unit->SetText(form[1]);
  if (!digits || !unit)
    WarnOnce(warnedTexts_, "Enemy " + GetGameObject().Name() + " lacks TxtBlood or TxtUint");
  // -1 means no value yet, so only the first amount is kept as the initial one, which the death
  // callback later receives.
  if (initBlood == -1) initBlood = blood;
}

bool Enemy::IsWarn() const {
  // With the default overflowY of -420 this turns true at y = -120, 300 units above the line.
  return GetTransform().LocalPosition().y - 300 <= overflowY;
}

EnemyControl* Enemy::FieldControl() {
  MainControl* mc = MainControl::Instance();
  engine::Transform* ec = mc ? mc->EnemyContainer.Get() : nullptr;
  EnemyControl* control = ec ? ec->GetGameObject().GetComponent<EnemyControl>() : nullptr;
  if (!control) WarnOnce(warnedControl_, "Enemy: no EnemyControl on MainControl's EnemyContainer");
  return control;
}

void Enemy::FixedUpdate() {
  if (SceneSuspension::ShouldSkipStep()) return;
  engine::Transform& t = GetTransform();
  // Only y is read afresh. The whole vector is written back, so x and z stay as Start found them,
  // whatever else moved the block.
  pos.y = t.LocalPosition().y - descentPerStep;
  t.SetLocalPosition(pos);
  if (IsWarn())
    if (EnemyControl* c = FieldControl()) c->SetShowCordonComp(true);
  // With overflowY at -420 this holds from y = -355 down. The hide comes after the show above, so
  // it wins for this step.
  if (pos.y - 65 <= overflowY && overflowLuaCall) {
    if (EnemyControl* c = FieldControl()) c->SetShowCordonComp(false);
    GuardedCall(overflowLuaCall, "Enemy overflow callback");
  }
}

void Enemy::OnCollisionEnter2D(const engine::Collision2D& c) {
  if (!c.gameObject || !c.gameObject->CompareTag("Bullet")) return;
  int64_t attack = 0;
  if (auto* b = c.gameObject->GetComponent<Bullet>())
    attack = b->GetAttack();
  else
    WarnOnce(warnedAttack_, "Enemy: a \"Bullet\" without a Bullet component hit it");
  TakeDamage(attack);
}

void Enemy::TakeDamage(int64_t attack) {
  // 30 points hit by 12 leave 18. A further hit of 20 leaves -2, and the callback is given "-2",
  // because the value is not raised to zero.
  bloodVal = SaturatingSub(bloodVal, attack);
  if (bloodVal >= 1) {
    SetBlood(bloodVal);
    ShowHitFlash();
    return;
  }
  // Without a handle there are no death effects either, just the flash.
  if (!beAttackedLuaCall) {
    ShowHitFlash();
    return;
  }
  if (enemyType == 5) {
    BombStar();
  } else {
    BombGoldCoin(false);
    BombParticle();
  }
  // Out of the field before the call: a failing or re-installing script cannot make the
  // block die twice, and a handle installed during the call stays.
  lua::LuaFunction death = std::move(beAttackedLuaCall);
  // A moved-from handle need not be empty, and the test above relies on an empty one.
  beAttackedLuaCall = {};
  // The amounts go as decimal text, which keeps all 64 bits whatever number type the script uses.
  GuardedCall(death, "Enemy death callback", std::to_string(bloodVal), std::to_string(initBlood),
              enemyType, true);
  death.Dispose();
}

void Enemy::ShowHitFlash() {
  if (!goShadow || !transShadowCon) FindShadow();
  SceneObject* shadow = goShadow.Get();
  engine::Transform* con = transShadowCon.Get();
  if (!shadow || !con) {
    WarnOnce(warnedShadow_,
             "Enemy " + GetGameObject().Name() + " lacks imgShadow or shadowContainer");
    return;
  }
  SceneObject* copy = engine::Instantiate(*shadow, con, false);
  engine::Transform& t = copy->GetTransform();
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalScale({1, 1, 1});
  Tweens::Scale(t, {1.3f, 1.2f, 1}, 0.2f);
  engine::WeakRef<SceneObject> weak = copy;
  // The colour tween's completion removes the copy. Without an Image there is no such tween, so
  // the copy goes at once.
  if (auto* img = copy->GetComponent<engine::Image>())
    Tweens::Colour(*img, {255, 255, 255, 0.3f}, 0.2f).OnComplete([weak] { DestroyLater(weak); });
  else
    engine::Destroy(copy);
}

void Enemy::BombStar() {
  MainControl* mc = MainControl::Instance();
  SceneObject* tmpl = mc ? mc->StarCoinModle.Get() : nullptr;
  engine::Transform* parent = mc ? mc->EffectContainer.Get() : nullptr;
  if (!tmpl || !parent) {
    WarnOnce(warnedEffects_, "Enemy: no StarCoinModle or EffectContainer for the stars");
    return;
  }
  // The upper bound is exclusive, so 2 to 4 stars appear. They share one random offset and differ
  // only by s.
  int n = engine::Random::Range(2, 5);
  int rx = engine::Random::Range(-200, 200), ry = engine::Random::Range(-200, 200);
  Vec3 at = GetTransform().LocalPosition();
  Vec3 starTarget = mc->GetAddStarPos();
  for (int k = 1; k <= n; ++k) {
    // s is 0, 20, 60 and 120 for k = 1 to 4, which strings the stars along a diagonal with growing
    // gaps.
    float s = float(10 * k * (k - 1));
    float d = 0.1f * float(k) - 1;
    SceneObject* star = engine::Instantiate(*tmpl, parent, false);
    star->SetActive(true);
    engine::Transform& t = star->GetTransform();
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition(at);
    Tweens::LocalMove(t, {at.x + float(rx) + s, at.y + float(ry) + s, 1}, 1)
        .SetEase(engine::Ease::OutSine);
    // A world move, because GetAddStarPos gives a world position. Star 1 leaves after 0.2 s and
    // star 2 after 0.3 s.
    Tweens::Move(t, starTarget, 1).SetDelay(d + 1.1f).SetEase(engine::Ease::InQuad);
    engine::WeakRef<SceneObject> weak = star;
    if (auto* img = star->GetComponent<engine::Image>())
      Tweens::Colour(*img, {255, 255, 255, 0}, 1.5f).SetDelay(d + 1.5f).OnComplete([weak] {
        DestroyLater(weak);
      });
  }
}

void Enemy::BombGoldCoin(bool IsBank) {
  MainControl* mc = MainControl::Instance();
  SceneObject* tmpl = mc ? mc->GoldCoinModle.Get() : nullptr;
  engine::Transform* parent = mc ? mc->EffectContainer.Get() : nullptr;
  if (!tmpl || !parent) {
    WarnOnce(warnedEffects_, "Enemy: no GoldCoinModle or EffectContainer for the coins");
    return;
  }
  int n = engine::Random::Range(5, 10);
  Vec3 at = GetTransform().LocalPosition();
  for (int i = 1; i <= n; ++i) {
    float d = 0.1f * float(i) - 1;
    SceneObject* coin = engine::Instantiate(*tmpl, parent, false);
    // Drawn anew for each coin, so the coins scatter in different directions, unlike the stars.
    int dx = engine::Random::Range(-200, 200), dy = engine::Random::Range(-200, 200);
    coin->SetActive(true);
    engine::Transform& t = coin->GetTransform();
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition(at);
    Tweens::LocalMove(t, {at.x + float(dx), at.y + float(dy), 1}, 0.5f)
        .SetEase(engine::Ease::OutSine);
    Vec3 target = mc->GetCoinPos();
    if (IsBank) target.x += 211;
    // A local move, because GetCoinPos builds its point from the container's local position.
    Tweens::LocalMove(t, target, 1).SetDelay(d + 0.6f).SetEase(engine::Ease::InQuad);
    engine::WeakRef<SceneObject> weak = coin;
    if (auto* img = coin->GetComponent<engine::Image>())
      Tweens::Colour(*img, {255, 255, 255, 0}, 1.5f).SetDelay(d + 1).OnComplete([weak] {
        DestroyLater(weak);
      });
  }
}

void Enemy::BombParticle() {
  if (EnemyControl* c = FieldControl()) c->PlayBoom(GetTransform().LocalPosition(), enemyType);
}

void Enemy::OnDestroy() {
  if (engine::Transform* con = transShadowCon.Get()) {
    // Gathered as weak references first: ending a tween may remove a copy, which would upset a
    // walk over the live child list.
    std::vector<engine::WeakRef<SceneObject>> kids;
    for (auto& ch : con->GetGameObject().Children()) kids.emplace_back(ch.get());
    for (auto& k : kids)
      if (SceneObject* o = k.Get()) Tweens::KillObject(*o, true);
  }
  beAttackedLuaCall.Dispose();
  beAttackedLuaCall = {};
  overflowLuaCall.Dispose();
  overflowLuaCall = {};
}

VUZ_REGISTER_COMPONENT(Enemy, engine::Component) {
  c.Field("overflowY", &Enemy::overflowY)
      .Field("enemyType", &Enemy::enemyType)
      .Field("descentPerStep", &Enemy::descentPerStep);
}

}  // namespace vuz

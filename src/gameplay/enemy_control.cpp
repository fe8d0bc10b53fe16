/*
 * Drives the field on physics steps: it calls the scripts' generation callback at intervals and
 * keeps the warning line in line with the first block. Both timers stand still during skipped
 * steps. Blocks also call in from their own steps, through SetShowCordonComp and PlayBoom, so the
 * line's state is simply that of the latest call.
 */
#include "gameplay/enemy_control.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/scene_copier.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/loop/time.h"
#include "engine/render/particle_system.h"
#include "gameplay/cordon_comp.h"
#include "gameplay/enemy.h"
#include "gameplay/guarded_call.h"
#include "gameplay/once_log.h"
#include "gameplay/scene_suspension.h"

namespace vuz {

void EnemyControl::FixedUpdate() {
  if (SceneSuspension::ShouldSkipStep()) return;
  float dt = float(engine::Time::FixedDeltaTime());
  timer += dt;
  // Bounded below: a script's zero or negative interval would tick every step.
  if (timer >= std::max(generateInterval, 0.2f)) {
    // Reset first: a failing callback must not spawn on every step.
    timer = 0;
    // The script may destroy this field during the call, so no member is touched afterwards
    // without this check.
    engine::WeakRef<EnemyControl> self = this;
    GuardedCall(onLuaCall, "EnemyControl generation callback");
    if (!self) return;
  }
  warnTimer += dt;
  // warnTimer is not reset, so this is a single delay of one second; after it the line is checked
  // on every running step.
  if (warnTimer < 1.0f) return;
  // The first child tagged "Enemy" decides alone. With no such child the line keeps its last
  // state.
  for (auto& child : GetGameObject().Children()) {
    if (!child->CompareTag("Enemy")) continue;
    if (Enemy* e = child->GetComponent<Enemy>()) SetShowCordonComp(e->IsWarn());
    break;
  }
}

void EnemyControl::SetShowCordonComp(bool isShow) {
  engine::SceneObject* line = CordonComp.Get();
  // Qualified because the member CordonComp hides the class of the same name here.
  auto* comp = line ? line->GetComponent<vuz::CordonComp>() : nullptr;
  if (!comp) {
    WarnOnce(warnedLine_, "EnemyControl: the warning line has no CordonComp");
    return;
  }
  comp->SetShow(isShow);
}

void EnemyControl::PlayBoom(engine::Vec3 localPos, int type) {
  // Types other than 2, 3 and 4, such as the default 0, use the first effect.
  engine::SceneObject* tmpl = type == 4   ? BoomEffect4.Get()
                              : type == 3 ? BoomEffect3.Get()
                              : type == 2 ? BoomEffect2.Get()
                                          : BoomEffect1.Get();
  if (!tmpl) {
    WarnOnce(warnedBoom_,
             "EnemyControl: no burst effect template for type " + std::to_string(type));
    return;
  }
  // The copy becomes a child of the field, so localPos must be in the field's own coordinates.
  engine::SceneObject* copy = engine::Instantiate(*tmpl, &GetTransform(), false);
  copy->GetTransform().SetLocalPosition(localPos);
  copy->GetTransform().SetLocalScale({1, 1, 1});
  copy->SetActive(true);
  if (auto* ps = copy->GetComponent<engine::ParticleSystem>()) ps->Play();
}

VUZ_REGISTER_COMPONENT(EnemyControl, engine::Component) {
  c.Field("BoomEffect1", &EnemyControl::BoomEffect1)
      .Field("BoomEffect2", &EnemyControl::BoomEffect2)
      .Field("BoomEffect3", &EnemyControl::BoomEffect3)
      .Field("BoomEffect4", &EnemyControl::BoomEffect4)
      .Field("CordonComp", &EnemyControl::CordonComp)
      .Field("generateInterval", &EnemyControl::generateInterval);
}

}  // namespace vuz

#pragma once
// The enemy field (MainControl's EnemyContainer): a generation tick for the scripts every
// 2.6 s of running play (a game may shorten it as levels go up), the burst effects of destroyed
// blocks, and the warning line, which from the first second of play follows the first block in the
// field.
#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec.h"
#include "lua/lua_function.h"

namespace engine {
class SceneObject;
}

namespace vuz {

class EnemyControl : public engine::Component {
 public:
  float timer = 0;
  float warnTimer = 0;
  float generateInterval = 2.6f;
  engine::WeakRef<engine::SceneObject> BoomEffect1, BoomEffect2, BoomEffect3, BoomEffect4;
  engine::WeakRef<engine::SceneObject> CordonComp;

  void SetGenerateLuaCall(const lua::LuaFunction& callback) { onLuaCall = callback; }
  void SetShowCordonComp(bool isShow);
  void PlayBoom(engine::Vec3 localPos, int type);

  void FixedUpdate() override;
  void OnDestroy() override { onLuaCall = {}; }

 private:
  lua::LuaFunction onLuaCall;
  bool warnedLine_ = false, warnedBoom_ = false;
};

}  // namespace vuz

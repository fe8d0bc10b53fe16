#pragma once
// The turret: while launched it turns its barrel (local up) every physics step towards the
// aim point or the nearest "Enemy", and fires a bullet each time its interval has passed.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec.h"
#include "lua/lua_function.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace vuz {

class TankController : public engine::Component {
 public:
  std::vector<engine::WeakRef<engine::Transform>> bricks;
  bool isLaunch = false;
  bool isPlayerOper = false;
  engine::WeakRef<engine::SceneObject> buttleModel;
  engine::WeakRef<engine::SceneObject> buttleModels;
  engine::WeakRef<engine::Transform> ballParent;
  engine::Vec3 generagePos;
  float shootAtack = 1;
  float shootRate = 1;
  bool isAcc = false;
  float shootSpeed = 500;
  bool shootDouble = false;
  int fortLv = 0;
  int64_t attackVal = 0;
  int tankLevel = 1;
  engine::RoutineHandle shootRoutine;
  float timer = 0;

  void SetAttack(int64_t attVal) { attackVal = attVal; }
  void SetShootRate(float rate) { shootRate = rate; }
  void SetAccState(bool bAcc) { isAcc = bAcc; }
  void SetShootLuaCall(const lua::LuaFunction& callBack) { shootLuaCall = callBack; }
  void GenerateShootBullet();
  engine::SceneObject* GetBulletGO();
  void AimNearestBrick() {}
  void StopAimNearestBrick();
  void StopShootBullet();

  void FixedUpdate() override;
  void OnDestroy() override;

 protected:
  engine::Routine MakeNamedRoutine(std::string_view name) override;

 private:
  engine::Transform* GetNearestBrick();
  // One turning step, blending by `t` (the step's or the frame's length).
  void RotateToBrick(float t);
  engine::Routine StartRotate(engine::Vec3 targetDirction);
  engine::Routine StartRotateSlef();

  lua::LuaFunction shootLuaCall;
  bool warnedNoTemplate_ = false, warnedNoBody_ = false, warnedNoBullet_ = false;
};

}  // namespace vuz

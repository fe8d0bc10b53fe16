#pragma once
// An enemy block: descends (one unit by default) per physics step, shows its hit points in short
// form, loses a bullet's attack on every contact (with a hit flash), and at zero starts its death
// effects and tells the scripts once. Near the overflow line it raises the warning line.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec.h"
#include "lua/lua_function.h"

namespace engine {
class SceneObject;
class Text;
class Transform;
}  // namespace engine

namespace vuz {

class EnemyControl;

class Enemy : public engine::Component {
 public:
  int64_t bloodVal = 0;
  int64_t initBlood = -1;
  engine::WeakRef<engine::Text> TxtBlood, TxtUint;
  engine::Vec3 pos;
  float overflowY = -420;
  // Units the block falls each physics step; a game raises it to quicken later levels.
  float descentPerStep = 1;
  engine::WeakRef<engine::SceneObject> goShadow;
  engine::WeakRef<engine::Transform> transShadowCon;
  int enemyType = 0;

  void SetBeAttackedLuaCall(const lua::LuaFunction& f) { beAttackedLuaCall = f; }
  void SetOverflowLuaCall(const lua::LuaFunction& f) { overflowLuaCall = f; }
  void SetEnemyType(int type) { enemyType = type; }
  void SetBlood(int64_t blood);
  int64_t GetBlood() const { return bloodVal; }
  bool IsWarn() const;
  // A hit of `attack` points, as a bullet's: the flash, or at zero the death effects and the
  // death callback (once). Kill is a hit of every point left.
  void TakeDamage(int64_t attack);
  void Kill() { TakeDamage(bloodVal > 0 ? bloodVal : 1); }
  void BombStar();
  void BombGoldCoin(bool IsBank);
  void BombParticle();

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnDestroy() override;

 private:
  void FindTexts();
  void FindShadow();
  void ShowHitFlash();
  // The field controller on MainControl's EnemyContainer, or nullptr (logged once).
  EnemyControl* FieldControl();

  lua::LuaFunction beAttackedLuaCall, overflowLuaCall;
  bool warnedTexts_ = false, warnedShadow_ = false, warnedControl_ = false, warnedEffects_ = false,
       warnedAttack_ = false;
};

}  // namespace vuz

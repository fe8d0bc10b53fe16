#pragma once
// The root component of the main game scene: its containers and effect templates, the
// suspension flag, the three gift timers, the UFO's flight and the coin and star targets.
#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec.h"
#include "lua/lua_function.h"

namespace engine {
class Camera;
class SceneObject;
class Transform;
}  // namespace engine

namespace vuz {

class MainControl : public engine::Component {
 public:
  // The controller that started most recently (none once it is destroyed).
  static MainControl* Instance() { return instance_.Get(); }

  engine::WeakRef<engine::Transform> TopContainer, EnemyContainer, BottomContainer, EffectContainer,
      GiftContainer, TransUFO, TxtMoney;
  engine::WeakRef<engine::SceneObject> GoldCoinModle, StarCoinModle, AddStar;
  bool IsSuspendGame = false;
  engine::Vec3 CoinPos;
  bool IsCanUpLevel = false;
  float timerUFO = 0, timerBigGift = 0, timerSmallGift = 0;
  bool isShowUFO = false;
  int UFOFlyDirection = 0;
  bool isUFOFlying = false;
  float UFOFlyTime = 0;
  float intervalUFO = 150, intervalBigGift = 190, intervalSmallGift = 20;

  void SetGiftCallback(const lua::LuaFunction& callback) { onLuaCall = callback; }
  void RsetGiftTime(int nType);
  void ShowUFO();
  void CloseUFO();
  engine::Vec3 GetCoinPos();
  engine::Vec3 GetAddStarPos() const;
  void ShowUpLevelEffect(bool isCanUp) { IsCanUpLevel = isCanUp; }
  static engine::Vec3 ScenePositionToUIPosition(engine::Camera* sceneCamera,
                                                engine::Camera* uiCamera, engine::Vec3 posInScene,
                                                engine::Transform* uiTarget);

  void Start() override;
  void Update() override;

 private:
  void Tick(float& timer, float interval, int gift);
  void StartLeg();

  static inline engine::WeakRef<MainControl> instance_;
  lua::LuaFunction onLuaCall;
};

}  // namespace vuz

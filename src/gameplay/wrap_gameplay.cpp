// Script faces of the play-field components: the turret, bullets, blocks, the enemy field and
// the main scene controller.
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "gameplay/bullet.h"
#include "gameplay/enemy.h"
#include "gameplay/enemy_control.h"
#include "gameplay/main_control.h"
#include "gameplay/tank_controller.h"
#include "lua/class_builder.h"
#include "lua/lua_function.h"
#include "lua/math_converters.h"

namespace {
using vuz::Bullet;
using vuz::Enemy;
using vuz::EnemyControl;
using vuz::MainControl;
using vuz::TankController;
}  // namespace

VUZ_LUA_BINDING(Gameplay) {
  lua::Class<TankController>("TankController")
      .Base<engine::Component>()
      .Method("SetAttack", &TankController::SetAttack)
      .Params({"attVal"})
      .Method("SetShootRate", &TankController::SetShootRate)
      .Params({"rate"})
      .Method("SetAccState", &TankController::SetAccState)
      .Params({"bAcc"})
      .Method("StopShootBullet", &TankController::StopShootBullet)
      .Method("GetBulletGO", &TankController::GetBulletGO)
      .Method("GenerateShootBullet", &TankController::GenerateShootBullet)
      .Method("SetShootLuaCall", &TankController::SetShootLuaCall)
      .Params({"callBack"})
      .Method("AimNearestBrick", &TankController::AimNearestBrick)
      .Method("StopAimNearestBrick", &TankController::StopAimNearestBrick)
      .Field("isLaunch", &TankController::isLaunch)
      .Field("isPlayerOper", &TankController::isPlayerOper)
      .Field("buttleModel", &TankController::buttleModel)
      .Field("buttleModels", &TankController::buttleModels)
      .Field("ballParent", &TankController::ballParent)
      .Field("shootAtack", &TankController::shootAtack)
      .Field("shootSpeed", &TankController::shootSpeed)
      .Field("shootDouble", &TankController::shootDouble)
      .Field("fortLv", &TankController::fortLv)
      .Field("tankLevel", &TankController::tankLevel);

  lua::Class<Bullet>("Bullet")
      .Base<engine::Component>()
      .Method("SetAttack", &Bullet::SetAttack)
      .Params({"attack"})
      .Method("GetAttack", &Bullet::GetAttack)
      .Field("m_speed", &Bullet::m_speed);

  lua::Class<Enemy>("Enemy")
      .Base<engine::Component>()
      .Method("SetBeAttackedLuaCall", &Enemy::SetBeAttackedLuaCall)
      .Params({"luaFunc"})
      .Method("SetOverflowLuaCall", &Enemy::SetOverflowLuaCall)
      .Params({"luaFunc"})
      .Method("SetEnemyType", &Enemy::SetEnemyType)
      .Params({"type"})
      .Method("SetBlood", &Enemy::SetBlood)
      .Params({"blood"})
      .Method("GetBlood", &Enemy::GetBlood)
      .Method("BombParticle", &Enemy::BombParticle)
      .Method("BombGoldCoin", &Enemy::BombGoldCoin)
      .Params({"IsBank"})
      .Method("BombStar", &Enemy::BombStar)
      .Method("IsWarn", &Enemy::IsWarn)
      .Field("overflowY", &Enemy::overflowY)
      .Field("enemyType", &Enemy::enemyType)
      .Field("descentPerStep", &Enemy::descentPerStep);

  lua::Class<EnemyControl>("EnemyControl")
      .Base<engine::Component>()
      .Method("SetGenerateLuaCall", &EnemyControl::SetGenerateLuaCall)
      .Params({"callback"})
      .Method("SetShowCordonComp", &EnemyControl::SetShowCordonComp)
      .Params({"isShow"})
      .Method("PlayBoom", &EnemyControl::PlayBoom)
      .Params({"localPos", "type"})
      .Field("BoomEffect1", &EnemyControl::BoomEffect1)
      .Field("BoomEffect2", &EnemyControl::BoomEffect2)
      .Field("BoomEffect3", &EnemyControl::BoomEffect3)
      .Field("BoomEffect4", &EnemyControl::BoomEffect4)
      .Field("CordonComp", &EnemyControl::CordonComp)
      .Field("generateInterval", &EnemyControl::generateInterval);

  lua::Class<MainControl>("MainControl")
      .Base<engine::Component>()
      .Method("RsetGiftTime", &MainControl::RsetGiftTime)
      .Params({"nType"})
      .Method("SetGiftCallback", &MainControl::SetGiftCallback)
      .Params({"callback"})
      .Static("Instance", [] { return MainControl::Instance(); })
      .Static("ScenePositionToUIPosition", &MainControl::ScenePositionToUIPosition)
      .Params({"sceneCamera", "uiCamera", "posInScene", "uiTarget"})
      .Method("GetCoinPos", &MainControl::GetCoinPos)
      .Method("GetAddStarPos", &MainControl::GetAddStarPos)
      .Method("ShowUpLevelEffect", &MainControl::ShowUpLevelEffect)
      .Params({"isCanUp"})
      .Method("ShowUFO", &MainControl::ShowUFO)
      .Method("CloseUFO", &MainControl::CloseUFO)
      .Field("TopContainer", &MainControl::TopContainer)
      .Field("EnemyContainer", &MainControl::EnemyContainer)
      .Field("BottomContainer", &MainControl::BottomContainer)
      .Field("EffectContainer", &MainControl::EffectContainer)
      .Field("GiftContainer", &MainControl::GiftContainer)
      .Field("TransUFO", &MainControl::TransUFO)
      .Field("TxtMoney", &MainControl::TxtMoney)
      .Field("GoldCoinModle", &MainControl::GoldCoinModle)
      .Field("StarCoinModle", &MainControl::StarCoinModle)
      .Field("AddStar", &MainControl::AddStar)
      .Field("IsSuspendGame", &MainControl::IsSuspendGame);
}

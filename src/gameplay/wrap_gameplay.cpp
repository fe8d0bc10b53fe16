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
#include "lua/lua_error.h"
#include "lua/lua_function.h"
#include "lua/math_converters.h"

namespace {
using vuz::Bullet;
using vuz::Enemy;
using vuz::EnemyControl;
using vuz::MainControl;
using vuz::TankController;
}  // namespace

// Registers five component classes, each with engine::Component as its base. The `Doc`, `Params`
// and `TypeOf` texts are more than notes: the API reference and the editor stubs are generated
// from them, so changing a text here means running `make api-docs` again, or the test that
// compares the two fails. `Field` binds a data member itself, so no setter of the class runs when
// a script assigns it, whereas `Method` goes through the class's own function.
VUZ_LUA_BINDING(Gameplay) {
  // The attack value, the shot interval and the accelerated look are reachable through their
  // setters only; `attackVal`, `shootRate` and `isAcc` are not registered as fields, so a script
  // cannot read them back. Attack crosses as a whole number or decimal text, because a double
  // holds whole numbers exactly only up to 2^53 while the member is 64 bits wide.
  // `SetShootLuaCall` assigns a single stored function, so a second call replaces the first
  // callback instead of adding one. `GetBulletGO` hands out an engine object, which the script
  // sees as a weak handle that reads as destroyed once the bullet is gone.
  lua::Class<TankController>("TankController")
      .Doc(
          "The turret: while isLaunch it turns its barrel every physics step towards the nearest "
          "\"Enemy\" and fires a bullet each shootRate seconds.")
      .Base<engine::Component>()
      .Method("SetAttack", &TankController::SetAttack)
      .Params({"attVal"})
      .Doc("Sets the attack value (a whole number or decimal text) that each new bullet carries.")
      .Method("SetShootRate", &TankController::SetShootRate)
      .Params({"rate"})
      .Doc("Seconds between shots.")
      .Method("SetAccState", &TankController::SetAccState)
      .Params({"bAcc"})
      .Doc("Turns the accelerated look on or off: new bullets show their trails while on.")
      .Method("StopShootBullet", &TankController::StopShootBullet)
      .Doc("Stops the shooting routine.")
      .Method("GetBulletGO", &TankController::GetBulletGO)
      .Doc(
          "Makes and returns a NEW bullet copy (from buttleModels' \"Bullet<tankLevel>\" child, "
          "else buttleModel) at the turret, under ballParent, inactive; nil when there is no "
          "template. Every call makes another: use GenerateShootBullet to fire.")
      .Method("GenerateShootBullet", &TankController::GenerateShootBullet)
      .Doc(
          "Fires one bullet now along the barrel with the current attack (nothing while the game "
          "is suspended).")
      .Method("SetShootLuaCall", &TankController::SetShootLuaCall)
      .Params({"callBack"})
      .Doc("Sets `callBack()`, called after every automatic shot.")
      .TypeOf("callBack", "fun()")
      .Method("AimNearestBrick", &TankController::AimNearestBrick)
      .Doc("Starts turning towards the nearest block.")
      .Method("StopAimNearestBrick", &TankController::StopAimNearestBrick)
      .Doc("Stops turning and shooting.")
      .Field("isLaunch", &TankController::isLaunch)
      .Doc("Whether the turret aims and fires on its own.")
      .Field("isPlayerOper", &TankController::isPlayerOper)
      .Doc("Kept for scripts; the host does not read it.")
      .Field("buttleModel", &TankController::buttleModel)
      .Doc("The bullet template used when buttleModels has none for the level.")
      .Field("buttleModels", &TankController::buttleModels)
      .Doc(
          "The object whose children \"Bullet1\", \"Bullet2\", ... are the bullet templates per "
          "tankLevel.")
      .Field("ballParent", &TankController::ballParent)
      .Doc("Where new bullets go.")
      .Field("shootAtack", &TankController::shootAtack)
      .Doc("Kept for scripts; the attack bullets carry is SetAttack's.")
      .Field("shootSpeed", &TankController::shootSpeed)
      .Doc("Kept for scripts; bullets get a fixed push.")
      .Field("shootDouble", &TankController::shootDouble)
      .Doc(
          "Exposed but not read by the host: setting it does not fire double shots (a script that "
          "wants two shots calls GenerateShootBullet twice).")
      .Field("fortLv", &TankController::fortLv)
      .Doc("The fort level, kept for scripts; the host does not read it.")
      .Field("tankLevel", &TankController::tankLevel)
      .Doc("Picks the bullet template \"Bullet<tankLevel>\".");

  // `GetAttack` gives text, so two attack values must not be compared with Lua's `<` or `>` on the
  // results: text is ordered character by character, which puts "900" above "1000" because '9'
  // sorts after '1'. `GameTools.compare` compares them as 64-bit numbers. `SetAttack` accepts the
  // text form too, so a value read from one bullet can be handed to another without converting it.
  lua::Class<Bullet>("Bullet")
      .Doc(
          "A shot: carries its attack value, turns along its flight, and removes itself on a wall "
          "tagged \"BulletWall\".")
      .Base<engine::Component>()
      .Method("SetAttack", &Bullet::SetAttack)
      .Params({"attack"})
      .Doc("Sets the attack value (a whole number or decimal text).")
      .Method("GetAttack", &Bullet::GetAttack)
      .Doc("The attack value as decimal text.")
      .Field("m_speed", &Bullet::m_speed)
      .Doc("Flight speed factor.");

  // The name given to `TypeOf` must equal the one in `Params`: the reference looks the refined
  // type up by parameter name, and on a mismatch it prints the plain type without any error. Both
  // callbacks here are called `luaFunc`, which works because each name belongs to its own method.
  // `SetBlood` has a lasting effect on its first call, since that value also becomes the
  // `initBlood` handed to the death callback; for a block set to 50 and later to 80, the callback
  // still reports 50 as the first value. Removing the dead block is left to the script.
  lua::Class<Enemy>("Enemy")
      .Doc(
          "A block: descends one unit per physics step, shows its hit points in short form, loses "
          "a bullet's attack on each hit (with a flash) and, at zero, plays its death effects and "
          "calls the death callback once.")
      .Base<engine::Component>()
      .Method("SetBeAttackedLuaCall", &Enemy::SetBeAttackedLuaCall)
      .Params({"luaFunc"})
      .Doc(
          "Sets the death callback `luaFunc(blood, initBlood, enemyType, killed)`: the remaining "
          "and the first hit points as decimal text, the block type and true. It is called once, "
          "when the hit points reach zero, after the coin (or star, for type 5) and burst "
          "effects; the script then removes the block. Without a callback the block only flashes.")
      .TypeOf("luaFunc",
              "fun(blood: string, initBlood: string, enemyType: integer, killed: boolean)")
      .Method("SetOverflowLuaCall", &Enemy::SetOverflowLuaCall)
      .Params({"luaFunc"})
      .Doc("Sets `luaFunc()`, called when the block reaches the overflow line (the player loses).")
      .TypeOf("luaFunc", "fun()")
      .Method("SetEnemyType", &Enemy::SetEnemyType)
      .Params({"type"})
      .Doc("Sets the block type (picks the burst effect; 5 drops a star instead of coins).")
      .Method("SetBlood", &Enemy::SetBlood)
      .Params({"blood"})
      .Doc(
          "Sets the hit points (a whole number or decimal text) and shows them; the first value "
          "set is also the block's initial hit points.")
      .Method("TakeDamage",
              [](Enemy& e, int64_t amount) {
                // Damage is taken off the hit points, so a negative amount would work as healing:
                // 20 points less -5 would be 25. The test runs before the block is touched, so a
                // rejected call changes nothing. It sees the converted 64-bit value, which means
                // the text "-5" is refused just like the number, while zero passes. This is also
                // why the method is bound through a lambda and not as a plain member pointer.
                if (amount < 0) throw lua::ConversionError("Enemy.TakeDamage: a negative amount");
                // Reached only with zero or more. The amount is passed on as it is, with no cap at
                // the points the block has left, so limiting an oversized hit is not done at this
                // level. The sign test belongs to the script route; C++ code that calls
                // `Enemy::TakeDamage` directly does not pass through it.
                e.TakeDamage(amount);
              })
      .Params({"amount"})
      .Doc(
          "Hits the block for `amount` points as a bullet does: it flashes and shows the hit "
          "points left, and at zero plays the death effects and calls the death callback once "
          "(SetBeAttackedLuaCall). A negative amount raises an error.")
      .Method("Kill", &Enemy::Kill)
      .Doc(
          "Hits the block for every point it has left: the native death (effects and the death "
          "callback), as if the last bullet struck.")
      .Method("GetBlood", &Enemy::GetBlood)
      .Doc("The hit points left, as decimal text.")
      .Method("BombParticle", &Enemy::BombParticle)
      .Doc("Plays the burst effect of this block type at its position.")
      .Method("BombGoldCoin", &Enemy::BombGoldCoin)
      .Params({"IsBank"})
      .Doc("Drops the gold coin effect from the block (IsBank picks the bank's target).")
      .Method("BombStar", &Enemy::BombStar)
      .Doc("Drops the star effect from the block.")
      .Method("IsWarn", &Enemy::IsWarn)
      .Doc("Whether the block is within 300 units of the overflow line.")
      .Field("overflowY", &Enemy::overflowY)
      .Doc("The local y of the overflow line (-420).")
      .Field("enemyType", &Enemy::enemyType)
      .Doc("The block type.")
      .Field("descentPerStep", &Enemy::descentPerStep)
      .Doc("How far the block descends each physics step, in canvas units (1 by default; the sample raises it with the level).");

  // Block creation is split between host and script: the host keeps the time and the function set
  // by `SetGenerateLuaCall` adds the blocks, so without one the ticks add none. `generateInterval`
  // is bound as a bare field and nothing in this registration limits it; the 0.2 s floor belongs
  // to the component, so a script that stores 0.1 gets a row every 0.2 s. The burst templates are
  // fields as well, and `BoomEffect1` matters most, because it also stands in for types outside 1
  // to 4: `PlayBoom` with type 7 plays it.
  lua::Class<EnemyControl>("EnemyControl")
      .Doc(
          "The enemy field (MainControl.EnemyContainer): a generation tick every 2.6 s of running "
          "play, the burst effects and the warning line.")
      .Base<engine::Component>()
      .Method("SetGenerateLuaCall", &EnemyControl::SetGenerateLuaCall)
      .Params({"callback"})
      .Doc("Sets `callback()`, called every 2.6 s of running play to add blocks.")
      .TypeOf("callback", "fun()")
      .Method("SetShowCordonComp", &EnemyControl::SetShowCordonComp)
      .Params({"isShow"})
      .Doc("Shows or hides the warning line.")
      .Method("PlayBoom", &EnemyControl::PlayBoom)
      .Params({"localPos", "type"})
      .Doc("Plays burst effect `type` (1 to 4; others use 1) at `localPos` in the field.")
      .Field("BoomEffect1", &EnemyControl::BoomEffect1)
      .Doc("Burst effect template of type 1 (and unknown types).")
      .Field("BoomEffect2", &EnemyControl::BoomEffect2)
      .Doc("Burst effect template of type 2.")
      .Field("BoomEffect3", &EnemyControl::BoomEffect3)
      .Doc("Burst effect template of type 3.")
      .Field("BoomEffect4", &EnemyControl::BoomEffect4)
      .Doc("Burst effect template of type 4.")
      .Field("CordonComp", &EnemyControl::CordonComp)
      .Doc("The warning line's object.")
      .Field("generateInterval", &EnemyControl::generateInterval)
      .Doc("Seconds between two rows of blocks (floored at 0.2 s; the sample shortens it with the level).");

  // `Instance` and `ScenePositionToUIPosition` are statics and are called with a dot; a colon
  // would pass the class table as the first argument and shift the cameras by one place.
  // `Instance` reads a weak reference, so scripts must expect nil before a controller starts and
  // after it is destroyed. The gift numbers 1 to 3 mean the same in `RsetGiftTime` and in the gift
  // callback, so the callback's argument can be passed straight back to reset that gift. The
  // timers and intervals themselves are not registered. `ShowUpLevelEffect` only stores a flag,
  // and `IsSuspendGame` acts through SceneSuspension, which ignores it once the controller is
  // gone.
  lua::Class<MainControl>("MainControl")
      .Doc(
          "The root of the main game scene: containers, effect templates, the suspension flag, "
          "the three gift timers, the UFO and the coin targets.")
      .Base<engine::Component>()
      .Method("RsetGiftTime", &MainControl::RsetGiftTime)
      .Params({"nType"})
      .Doc(
          "Resets the interval of gift `nType`: 1 UFO (150 s), 2 big gift (190 s), 3 small gift "
          "(30 s).")
      .Method("SetGiftCallback", &MainControl::SetGiftCallback)
      .Params({"callback"})
      .Doc(
          "Sets `callback(gift)`, called when a gift timer runs out: 1 UFO, 2 big gift, 3 small "
          "gift.")
      .TypeOf("callback", "fun(gift: integer)")
      .Static("Instance", [] { return MainControl::Instance(); })
      .Doc("The controller that started last; nil once destroyed.")
      .Static("ScenePositionToUIPosition", &MainControl::ScenePositionToUIPosition)
      .Params({"sceneCamera", "uiCamera", "posInScene", "uiTarget"})
      .Doc(
          "Moves `uiTarget` over world point `posInScene` as seen by sceneCamera, through "
          "uiCamera, and returns its local position (z = 0). A missing camera or target logs a "
          "warning and returns (0, 0, 0).")
      .Method("GetCoinPos", &MainControl::GetCoinPos)
      .Doc("Where dropped coins fly to: the top middle of the enemy field.")
      .Method("GetAddStarPos", &MainControl::GetAddStarPos)
      .Doc("The world position of the star counter; (0, 0, 0) when none.")
      .Method("ShowUpLevelEffect", &MainControl::ShowUpLevelEffect)
      .Params({"isCanUp"})
      .Doc("Sets whether the level-up effect may show.")
      .Method("ShowUFO", &MainControl::ShowUFO)
      .Doc("Starts the UFO's flight from a random side.")
      .Method("CloseUFO", &MainControl::CloseUFO)
      .Doc("Ends the UFO's flight and hides it.")
      .Field("TopContainer", &MainControl::TopContainer)
      .Doc("The top bar.")
      .Field("EnemyContainer", &MainControl::EnemyContainer)
      .Doc("The enemy field; blocks go below it.")
      .Field("BottomContainer", &MainControl::BottomContainer)
      .Doc("The bottom bar with the turret.")
      .Field("EffectContainer", &MainControl::EffectContainer)
      .Doc("Where effects go.")
      .Field("GiftContainer", &MainControl::GiftContainer)
      .Doc("Where gifts go.")
      .Field("TransUFO", &MainControl::TransUFO)
      .Doc("The UFO.")
      .Field("TxtMoney", &MainControl::TxtMoney)
      .Doc("The money text.")
      .Field("GoldCoinModle", &MainControl::GoldCoinModle)
      .Doc("The gold coin effect template.")
      .Field("StarCoinModle", &MainControl::StarCoinModle)
      .Doc("The star effect template.")
      .Field("AddStar", &MainControl::AddStar)
      .Doc("The star counter object.")
      .Field("IsSuspendGame", &MainControl::IsSuspendGame)
      .Doc("While true the blocks, the field and the turret stop.");
}

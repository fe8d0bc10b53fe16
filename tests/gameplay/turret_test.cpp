// The turret and its bullets: targets, timer, pauses, templates and trails.
#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/destruction.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_units.h"
#include "play_field_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using gameplaytest::PlayFieldTest;

// Runs the turret in fixed steps of 0.02 s and checks where it points, when it fires and what its
// bullets do. A Lua callback counts shots in the global `shots`, while the bullets themselves are
// counted under ballParent, so a shot and its bullet can be told apart. Setting isLaunch starts
// the firing; GenerateShootBullet makes a bullet directly, without timer or callback. The aim
// point is static state of AimControl, not part of the turret.
class TurretTest : public PlayFieldTest {
 protected:
  TurretTest() {
    Run(R"(
      shots = 0
      local tank = GameObject.Find("Main/Tank"):GetComponent("TankController")
      tank:SetShootLuaCall(function() shots = shots + 1 end)
      tank:SetShootRate(0.09)
    )");
  }
  SceneObject* balls() { return &turret->ballParent->GetGameObject(); }
};

TEST_F(TurretTest, NearestEnemyWinsTiesGoToTheFirstListedAndZIsIgnored) {
  // Both 500 away in x-y from the turret at (0,-800); the far z makes no difference.
  SceneObject* a = Block("A", {300, -400, 0});
  Block("B", {-300, -400, -900});
  // Puts the overflow line far below, so that a block sinking one unit per step stays clear of it
  // for all 100 steps.
  EnemyOf(a).overflowY = -5000;
  turret->isLaunch = true;
  engine::Vec3 upBefore = turret->GetTransform().Up();
  Steps(100);
  Vec3 up = turret->GetTransform().Up();
  EXPECT_NE(up, upBefore);
  EXPECT_GT(up.x, 0.3f);  // turned towards A, listed first
}

// In x-y the distances are about 721 for the far block and 361 for the near one. In the third case
// z would make B over 5000 away, so a distance that counted z would pick A.
TEST_F(TurretTest, TheNearestInTheXYPlaneWinsWhereverItIsListed) {
  struct Case {
    const char* name;
    Vec3 a, b;  // local positions; the turret stands at (0, -800)
    bool towardsB;
  };
  for (const Case& c : {
           Case{"the nearer listed second", {600, -400, 0}, {-200, -500, 0}, true},
           Case{"the nearer listed first", {200, -500, 0}, {-600, -400, 0}, false},
           Case{"nearer in x-y, far away in z", {600, -400, 0}, {-200, -500, -5000}, true},
       }) {
    SCOPED_TRACE(c.name);
    SceneObject* a = Block("A", c.a);
    SceneObject* b = Block("B", c.b);
    EnemyOf(a).overflowY = EnemyOf(b).overflowY = -5000;
    // Upright again, so the turn measured below comes from this round only.
    turret->GetTransform().SetUp({0, 1, 0});
    turret->isLaunch = true;
    Steps(100);
    turret->isLaunch = false;
    float x = turret->GetTransform().Up().x;
    EXPECT_TRUE(c.towardsB ? x < -0.3f : x > 0.3f) << x;
    // Both go at once, or they would compete as targets in the next round.
    engine::DestroyImmediate(a);
    engine::DestroyImmediate(b);
  }
}

// The timer reads 0.08 after four steps and 0.10 after five, so 25 steps make 5 shots.
TEST_F(TurretTest, NoTargetKeepsTheBarrelAndStillFires) {
  turret->GetTransform().SetUp({1, 1, 0});
  Vec3 before = turret->GetTransform().Up();
  turret->isLaunch = true;
  Steps(25);
  EXPECT_TRUE(engine::Near(turret->GetTransform().Up(), before));
  EXPECT_EQ(Number("shots"), 5);  // 0.09 s is due on every fifth step
  EXPECT_EQ(CountIn(balls(), "Bullet1"), 5);
}

// The aim point lies level with the turret on its left, so the barrel should end near (-1, 0),
// while the block would pull it to the right.
TEST_F(TurretTest, AimPointBeatsEnemies) {
  Block("A", {300, -400, 0});
  vuz::AimControl::IsAiming = true;
  vuz::AimControl::aimPos = {-500, -800, 0};
  turret->isLaunch = true;
  Steps(200);
  EXPECT_LT(turret->GetTransform().Up().x, -0.9f);
}

// Three steps make 0.06 s, short of the 0.09 s rate. Twenty more would fire if the advert didn't
// hold the timer; the single step after it adds just 0.02.
TEST_F(TurretTest, AdvertStopsEverythingAndTheTimerResumesWhereItStood) {
  auto* ads = SceneObject::Create("Ads")->AddComponent<vuz::RewardedVideoMgr>();
  turret->isLaunch = true;
  Steps(3);
  float timer = turret->timer;
  ads->isAdPlaying = true;
  Steps(20);
  EXPECT_EQ(turret->timer, timer);
  EXPECT_EQ(Number("shots"), 0);
  ads->isAdPlaying = false;
  Steps(1);
  EXPECT_NEAR(turret->timer, timer + 0.02f, 1e-5);
}

// Unlike an advert, suspension lets the timer and the callback go on and leaves out only the
// bullet.
TEST_F(TurretTest, SuspensionFiresCallbacksWithoutBullets) {
  mc->IsSuspendGame = true;
  turret->isLaunch = true;
  Steps(25);
  EXPECT_EQ(Number("shots"), 5);
  EXPECT_EQ(CountIn(balls(), "Bullet"), 0);
}

// The timer is already past a rate of -1 on every step, so ten steps make ten shots.
TEST_F(TurretTest, ZeroOrNegativeRateFiresEveryStep) {
  turret->SetShootRate(-1);
  turret->isLaunch = true;
  Steps(10);
  EXPECT_EQ(Number("shots"), 10);
}

// The 0.09 cases show that the remainder is dropped: 45 steps are 0.9 s, which would give 10 shots
// if it carried over, but a shot every fifth step gives 9.
TEST_F(TurretTest, ShotsFallDueExactlyAtTheirInterval) {
  struct Case {
    float rate;
    int steps, shots;
  };
  // Two steps make exactly 0.04 s: a shot is due when the timer reaches the rate, and the
  // timer starts again from 0 after each one.
  for (const Case& c :
       {Case{0.04f, 20, 10}, Case{0.09f, 24, 4}, Case{0.09f, 45, 9}, Case{0.02f, 7, 7}}) {
    Run("shots = 0");
    turret->timer = 0;
    turret->SetShootRate(c.rate);
    turret->isLaunch = true;
    Steps(c.steps);
    turret->isLaunch = false;
    EXPECT_EQ(Number("shots"), c.shots) << c.rate << " over " << c.steps;
  }
}

// The trail setting is taken when a bullet is made: the first keeps its trail on after
// SetAccState(false). The attack is larger than 32 bits can hold, so a narrowing on the way would
// show.
TEST_F(TurretTest, TemplatesTrailsAndAttackOfNewBullets) {
  turret->tankLevel = 7;  // no Bullet7: the fallback
  SceneObject* fallback = BulletTemplate(main, "Fallback");
  turret->buttleModel = fallback;
  turret->SetAttack(1234567890123LL);
  turret->SetAccState(true);
  turret->GenerateShootBullet();
  turret->SetAccState(false);
  turret->tankLevel = 1;
  turret->GenerateShootBullet();
  ASSERT_EQ(balls()->Children().size(), 2u);
  SceneObject* first = balls()->Children()[0].get();
  SceneObject* second = balls()->Children()[1].get();
  EXPECT_EQ(first->Name(), "Fallback(Clone)");
  EXPECT_EQ(second->Name(), "Bullet1(Clone)");
  EXPECT_TRUE(first->FindDirectChild("Tail")->GetComponent<engine::TrailRenderer>()->Enabled());
  EXPECT_FALSE(second->FindDirectChild("Tail")->GetComponent<engine::TrailRenderer>()->Enabled());
  EXPECT_EQ(first->GetComponent<vuz::Bullet>()->GetAttack(), 1234567890123LL);
  EXPECT_TRUE(engine::Near(first->GetTransform().Position(), {0, -800, 0}));
  EXPECT_EQ(Number("shots"), 0);  // a direct call tells no one
}

// Five shots fall due without a template, yet the message is logged once, not per shot.
TEST_F(TurretTest, MissingTemplateMakesNoBulletButTheShotGoesOn) {
  engine::DestroyImmediate(bullet1);
  turret->isLaunch = true;
  Steps(25);
  EXPECT_EQ(Number("shots"), 5);
  EXPECT_EQ(log->Count("no bullet template"), 1);
}

TEST_F(TurretTest, PushedBulletsFlyAndTurnAlongTheirFlight) {
  turret->GetTransform().SetUp({1, 1, 0});
  turret->GenerateShootBullet();
  SceneObject* b = balls()->Children()[0].get();
  Steps(10);
  auto v = b->GetComponent<engine::Rigidbody2D>()->Velocity();
  // A push of 3 on 0.00003 of mass over one 0.02 s step: 2000 units per second.
  EXPECT_NEAR(v.Magnitude(), 2000, 5);
  // Ten steps at 2000 units per second cover about 400 units on the diagonal, some 280 of them
  // upwards.
  EXPECT_GT(b->GetTransform().Position().y, -800 + 200);
  Vec3 up = b->GetTransform().Up();
  EXPECT_NEAR(up.x, up.y, 1e-3);
  // Paused, the orientation stays although the flight changes.
  mc->IsSuspendGame = true;
  // Straight down, far from the old heading, so a bullet that still followed its flight would
  // visibly turn.
  b->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, -100});
  Steps(3);
  EXPECT_TRUE(engine::Near(b->GetTransform().Up(), up, 1e-3f));
  // At rest there is no direction: the orientation stays too.
  mc->IsSuspendGame = false;
  b->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
  Steps(3);
  EXPECT_TRUE(engine::Near(b->GetTransform().Up(), up, 1e-3f));
}

TEST_F(TurretTest, BulletsFollowTheirFlightAfterABounceAndAfterAnyOtherTurn) {
  bullet1->GetComponent<engine::Rigidbody2D>()->freezeRotation = true;  // as the content's
  SceneObject* wall = Child(main, "Wall");
  // The wall's underside is at y -710. The bullet climbs at 45 degrees from (0, -800), so it meets
  // the wall less than 90 units to the right, within the half width of 150. Full bounciness
  // without friction turns it back at its speed.
  wall->GetTransform().SetPosition({0, -700, 0});
  auto* box = wall->AddComponent<engine::BoxCollider2D>();
  box->size = {300, 20};
  box->bounciness = 1;
  box->friction = 0;
  box->Refresh();
  turret->GetTransform().SetUp({1, 1, 0});
  turret->GenerateShootBullet();
  SceneObject* b = balls()->Children()[0].get();
  auto* rb = b->GetComponent<engine::Rigidbody2D>();
  // Checks that the transform points along the velocity and that the Box2D body has the same
  // angle. It divides by the speed, so the bullet must be moving.
  auto alongFlight = [&](const char* when) {
    SCOPED_TRACE(when);
    engine::Vec2 v = rb->Velocity();
    float s = v.Magnitude();
    EXPECT_TRUE(engine::Near(b->GetTransform().Up(), {v.x / s, v.y / s, 0}, 1e-4f));
    float a = engine::physics::AngleOf(b->GetTransform().Rotation());
    // The remainder brings the difference into the range from -pi to pi, so angles a full turn
    // apart count as equal.
    EXPECT_NEAR(std::remainder(rb->Body()->GetAngle() - a, 2 * 3.14159265f), 0, 1e-5);
  };
  Steps(20);
  ASSERT_LT(rb->Velocity().y, 0);  // came back off the wall
  alongFlight("after the bounce");
  b->GetTransform().SetUp({-1, 0, 0});
  Steps(1);
  alongFlight("after code turned it");
  // Turning the parent also turns the bullet in world space, though its flight is unchanged; one
  // step must bring it back in line.
  balls()->GetTransform().SetRotation(engine::Quat::AngleAxis(-30, Vec3::Forward()));
  Steps(1);
  alongFlight("after its parent turned");
}

// Contacts are handed over directly, without physics. The same side object is tried untagged and
// then tagged, so only the tag can make the difference. The bullet is inactive at once and leaves
// its parent by the next frame.
TEST_F(TurretTest, BulletsLeaveOnlyThroughBulletWalls) {
  turret->GenerateShootBullet();
  SceneObject* b = balls()->Children()[0].get();
  SceneObject* block = Block("A", {0, 0, 0});
  SceneObject* side = SceneObject::Create("Side");
  engine::Collision2D c;
  c.gameObject = block;
  b->GetComponent<vuz::Bullet>()->OnCollisionEnter2D(c);
  c.gameObject = side;
  b->GetComponent<vuz::Bullet>()->OnCollisionEnter2D(c);
  EXPECT_TRUE(b->ActiveSelf());
  side->SetTag("BulletWall");
  b->GetComponent<vuz::Bullet>()->OnCollisionEnter2D(c);
  EXPECT_FALSE(b->ActiveSelf());
  engine.RunFrame();
  EXPECT_TRUE(balls()->Children().empty());
}

}  // namespace

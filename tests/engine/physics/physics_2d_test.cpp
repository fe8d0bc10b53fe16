// 2D physics through the engine loop: bodies follow transforms, forces, bounces, contacts
// delivered after the step, activation and destruction.
#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/destruction.h"
#include "engine/core/layer_names.h"
#include "engine/core/scene_copier.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Notes every contact; optionally deactivates its object on the first one.
class ContactLog : public Component {
 public:
  std::vector<std::string> hits;
  bool deactivateOnHit = false;
  void OnCollisionEnter2D(const Collision2D& c) override {
    hits.push_back(c.gameObject->Name() + (c.gameObject->ActiveInHierarchy() ? "" : "(off)"));
    if (deactivateOnHit) GetGameObject().SetActive(false);
  }
};

class PhysicsTest : public testsupport::EngineTest {
 protected:
  PhysicsTest() { PhysicsWorld2D::Current().SetGravity({0, 0}); }

  static SceneObject* Ball(const std::string& name, Vec2 at, float mass = 1) {
    SceneObject* go = SceneObject::Create(name);
    go->GetTransform().SetPosition(at);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetMass(mass);
    auto* c = go->AddComponent<CircleCollider2D>();
    c->radius = 8;
    c->bounciness = 1;
    c->friction = 0;
    c->Refresh();
    go->AddComponent<ContactLog>();
    return go;
  }
  static SceneObject* Box(const std::string& name, Vec2 at, Vec2 size, bool kinematic) {
    SceneObject* go = SceneObject::Create(name);
    go->GetTransform().SetPosition(at);
    if (kinematic) go->AddComponent<Rigidbody2D>()->SetBodyType(BodyType2D::Kinematic);
    auto* c = go->AddComponent<BoxCollider2D>();
    c->size = size;
    c->bounciness = 1;
    c->friction = 0;
    c->Refresh();
    go->AddComponent<ContactLog>();
    return go;
  }
  static ContactLog& LogOf(SceneObject* go) { return *go->GetComponent<ContactLog>(); }
  static Rigidbody2D& Body(SceneObject* go) { return *go->GetComponent<Rigidbody2D>(); }
};

TEST_F(PhysicsTest, ForceActsOverOneStepInSceneUnits) {
  SceneObject* b = Ball("Bullet", {0, 0}, 0.0001f);
  Body(b).AddForce({0, 3});
  engine.RunFrames(2);  // the first fixed step falls in the second headless frame
  // Δv = F·dt/m = 3 · 0.02 / 0.0001 = 600 units per second; the force does not repeat.
  EXPECT_NEAR(Body(b).Velocity().y, 600, 0.5);
  EXPECT_NEAR(b->GetTransform().Position().y, 600 * 0.02f, 0.05);
  engine.RunFrames(6);
  EXPECT_NEAR(Body(b).Velocity().y, 600, 0.5);
  Body(b).AddForce({0, 1}, ForceMode2D::Impulse);  // an impulse changes it at once
  EXPECT_NEAR(Body(b).Velocity().y, 600 + 1 / 0.0001f, 1);
}

TEST_F(PhysicsTest, BouncesOffAWallAndContactsReachBothSides) {
  SceneObject* b = Ball("Bullet", {0, 0});
  SceneObject* wall = Box("Wall", {0, 100}, {400, 20}, false);
  Body(b).SetVelocity({0, 1000});
  engine.RunSeconds(0.3);
  EXPECT_LT(Body(b).Velocity().y, -990);  // restitution 1
  EXPECT_EQ(LogOf(b).hits, std::vector<std::string>{"Wall"});
  EXPECT_EQ(LogOf(wall).hits, std::vector<std::string>{"Bullet"});
}

// Each side hears the other's collider as `collider`, its own as `otherCollider`, and the
// other's velocity less its own.
TEST_F(PhysicsTest, EachSideOfAContactHearsItsOwnViewOfIt) {
  struct Heard : Component {
    Collider2D *collider = nullptr, *otherCollider = nullptr;
    Vec2 relativeVelocity;
    void OnCollisionEnter2D(const Collision2D& c) override {
      collider = c.collider;
      otherCollider = c.otherCollider;
      relativeVelocity = c.relativeVelocity;
    }
  };
  // They overlap from the start, so the contact begins before the step changes any velocity.
  SceneObject* a = Ball("A", {0, 0});
  SceneObject* b = Ball("B", {15, 0}, 3);
  Body(a).SetVelocity({100, 20});
  Body(b).SetVelocity({-50, 0});
  auto* heardA = a->AddComponent<Heard>();
  auto* heardB = b->AddComponent<Heard>();
  Collider2D* ca = a->GetComponent<Collider2D>();
  Collider2D* cb = b->GetComponent<Collider2D>();
  engine.RunFrames(2);
  ASSERT_EQ(LogOf(a).hits, std::vector<std::string>{"B"});
  EXPECT_EQ(heardA->collider, cb);
  EXPECT_EQ(heardA->otherCollider, ca);
  EXPECT_EQ(heardB->collider, ca);
  EXPECT_EQ(heardB->otherCollider, cb);
  for (auto [heard, want] :
       {std::pair{heardA, Vec2{-150, -20}}, std::pair{heardB, Vec2{150, 20}}}) {
    EXPECT_NEAR(heard->relativeVelocity.x, want.x, 1e-2);
    EXPECT_NEAR(heard->relativeVelocity.y, want.y, 1e-2);
  }
}

// A collider that was off while its body went takes the body that is there when it comes on.
TEST_F(PhysicsTest, AColliderOffWhileItsBodyGoesAttachesAgainWhenOn) {
  struct Case {
    const char* name;
    bool newBody;  // a new rigid body on the object, or none: a static collider
  };
  for (const Case& c : {Case{"a new body", true}, Case{"no body: static", false}}) {
    SCOPED_TRACE(c.name);
    SceneObject* b = Ball("Ball", {0, 0});
    auto* collider = b->GetComponent<CircleCollider2D>();
    collider->SetEnabled(false);
    DestroyImmediate(b->GetComponent<Rigidbody2D>());
    collider->SetEnabled(true);
    // The one that moves flies at the other, 100 units up.
    SceneObject* other =
        c.newBody ? Box("Wall", {0, 100}, {400, 20}, false) : Ball("Mover", {0, 100});
    SceneObject* mover = c.newBody ? b : other;
    if (c.newBody) b->AddComponent<Rigidbody2D>()->SetMass(1);
    Body(mover).SetVelocity({0, c.newBody ? 1000.f : -1000.f});
    engine.RunSeconds(0.3);
    EXPECT_EQ(LogOf(b).hits, std::vector<std::string>{other->Name()});
    EXPECT_EQ(collider->AttachedRigidbody(), c.newBody ? &Body(b) : nullptr);
    EXPECT_GT(Body(mover).Velocity().y * (c.newBody ? -1 : 1), 990) << "bounced back";
    DestroyImmediate(b);
    DestroyImmediate(other);
  }
}

TEST_F(PhysicsTest, KinematicBlockMovedByCodeEveryStepStillMeetsFastBullets) {
  SceneObject* block = Box("Block", {0, 300}, {100, 40}, true);
  // A block that moves one unit down per step, as the enemy blocks do.
  struct Descend : Component {
    void FixedUpdate() override {
      Vec3 p = GetTransform().LocalPosition();
      GetTransform().SetLocalPosition({p.x, p.y - 1, p.z});
    }
  };
  block->AddComponent<Descend>();
  SceneObject* b = Ball("Bullet", {0, 0});
  Body(b).SetVelocity({0, 2000});  // 40 units per step, as fast as the block is tall
  engine.RunSeconds(0.5);
  EXPECT_EQ(LogOf(block).hits.size(), 1u);
  EXPECT_LT(Body(b).Velocity().y, 0);
  EXPECT_LT(block->GetTransform().Position().y, 300 - 20);
  EXPECT_EQ(Body(block).Velocity(), Vec2(0, 0));  // driven by code, not by a velocity of its own
}

TEST_F(PhysicsTest, AKinematicJumpAcrossTheFieldIsATeleportNotASweep) {
  SceneObject* block = Box("Block", {0, 600}, {100, 40}, true);
  SceneObject* b = Ball("Bullet", {0, 300});  // right in the way of a sweep
  engine.RunFrames(2);
  block->GetTransform().SetPosition({0, 0, 0});
  engine.RunFrames(3);
  EXPECT_TRUE(LogOf(b).hits.empty());
  EXPECT_NEAR(Body(block).Body()->GetPosition().y, 0, 1e-4);
  EXPECT_EQ(Body(b).Velocity(), Vec2(0, 0));
}

TEST_F(PhysicsTest, CodeThatMovesOrTurnsADynamicBodyMovesIt) {
  SceneObject* b = Ball("Bullet", {0, 0});
  engine.RunFrames(2);
  b->GetTransform().SetPosition({500, 500, 0});
  b->GetTransform().SetUp({1, 0, 0});
  engine.RunFrames(2);
  EXPECT_TRUE(Near(b->GetTransform().Position(), {500, 500, 0}));
  EXPECT_NEAR(Body(b).Body()->GetAngle(), -1.5707963f, 1e-4);
}

TEST_F(PhysicsTest, BodyMadeInAPhysicsStepCallbackGetsItsForceInThatStep) {
  SceneObject* tmpl = Ball("Template", {0, 0}, 0.001f);
  tmpl->SetActive(false);
  struct Gun : Component {
    SceneObject* tmpl = nullptr;
    SceneObject* shot = nullptr;
    double shotAt = -1;
    void FixedUpdate() override {
      if (shot) return;
      shot = SceneCopier::Instantiate(*tmpl, {0, -500, 0}, Quat{});
      shot->SetActive(true);
      shot->GetComponent<Rigidbody2D>()->AddForce({0, 3});
    }
  };
  auto* gun = SceneObject::Create("Gun")->AddComponent<Gun>();
  gun->tmpl = tmpl;
  engine.RunFrames(2);  // one fixed step
  ASSERT_TRUE(gun->shot);
  EXPECT_NEAR(Body(gun->shot).Velocity().y, 3 * 0.02 / 0.001, 0.1);
  EXPECT_GT(gun->shot->GetTransform().Position().y, -500);
}

TEST_F(PhysicsTest, WallAndBlockInOneStepReachOnlyActiveRecipients) {
  // The bullet touches both in the same step; its first contact deactivates it.
  SceneObject* b = Ball("Bullet", {0, 0});
  LogOf(b).deactivateOnHit = true;
  SceneObject* left = Box("Left", {-13, 0}, {10, 100}, false);
  SceneObject* right = Box("Right", {13, 0}, {10, 100}, true);
  engine.RunFrames(2);
  EXPECT_EQ(LogOf(b).hits.size(), 1u);  // inactive after the first delivery
  // Both sides still hear of their contacts; the later one names an inactive bullet.
  std::vector<std::string> heard = LogOf(left).hits;
  heard.insert(heard.end(), LogOf(right).hits.begin(), LogOf(right).hits.end());
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_TRUE(heard[0] == "Bullet(off)" || heard[1] == "Bullet(off)");
}

TEST_F(PhysicsTest, DeactivationTakesTheBodyOutAndDestructionRemovesIt) {
  SceneObject* b = Ball("Bullet", {0, 0});
  SceneObject* wall = Box("Wall", {0, 100}, {400, 20}, false);
  Body(b).SetVelocity({0, 1000});
  b->SetActive(false);
  engine.RunSeconds(0.3);
  EXPECT_TRUE(LogOf(wall).hits.empty());
  b->GetTransform().SetPosition({0, 200});  // moved while out of the world
  b->SetActive(true);
  EXPECT_NEAR(Body(b).Body()->GetPosition().y, 2, 1e-4);  // metres
  int before = PhysicsWorld2D::Current().BodyCount();
  Destroy(b);
  engine.RunFrame();
  EXPECT_EQ(PhysicsWorld2D::Current().BodyCount(), before - 1);
  DestroyImmediate(wall);
  EXPECT_EQ(PhysicsWorld2D::Current().BodyCount(), before - 2);
}

TEST_F(PhysicsTest, DestroyingAnObjectInsideItsContactCallbackIsSafe) {
  struct Vanish : Component {
    void OnCollisionEnter2D(const Collision2D& c) override {
      DestroyImmediate(c.gameObject);
      DestroyImmediate(&GetGameObject());
    }
  };
  SceneObject* b = Ball("Bullet", {0, 0});
  b->AddComponent<Vanish>();
  Box("Wall", {0, 30}, {400, 20}, false);
  Body(b).SetVelocity({0, 1000});
  engine.RunSeconds(0.2);
  EXPECT_FALSE(SceneObject::Find("Bullet"));
  EXPECT_FALSE(SceneObject::Find("Wall"));
  EXPECT_EQ(PhysicsWorld2D::Current().BodyCount(), 0);
}

// Contacts go only to classes with a collision callback, decided per class: an override
// inherited from a base class, or one the class hides (private), must still be reached.
TEST_F(PhysicsTest, ContactsReachInheritedAndPrivateCallbacks) {
  struct Inherits : ContactLog {};
  class Hidden : public Component {
   public:
    int hits = 0;

   private:
    void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
  };
  SceneObject* b = Ball("Bullet", {0, 0});
  auto* inherits = b->AddComponent<Inherits>();
  auto* hidden = b->AddComponent<Hidden>();
  Box("Wall", {0, 30}, {400, 20}, false);
  Body(b).SetVelocity({0, 1000});
  engine.RunSeconds(0.2);
  EXPECT_EQ(inherits->hits, std::vector<std::string>{"Wall"});
  EXPECT_EQ(hidden->hits, 1);
  EXPECT_TRUE(inherits->HasCollisionCallback());
  EXPECT_FALSE(b->GetComponent<Rigidbody2D>()->HasCollisionCallback());
}

// Bullets are on a layer that does not meet itself: two of them fly through each other, yet
// each still bounces off the wall, which is on the default layer.
TEST_F(PhysicsTest, LayersThatIgnoreEachOtherPassThroughButStillMeetTheRest) {
  PhysicsWorld2D& world = PhysicsWorld2D::Current();
  const int kBullet = LayerNames::NameToLayer("Bullet");
  ASSERT_EQ(kBullet, 8);
  EXPECT_TRUE(world.GetIgnoreLayerCollision(kBullet, kBullet));
  EXPECT_FALSE(world.GetIgnoreLayerCollision(kBullet, 0));
  auto onLayer = [](SceneObject* go, int layer) {
    go->SetLayer(layer);
    go->GetComponent<Collider2D>()->Refresh();  // a collider takes its layer when it attaches
    return go;
  };
  // Slow enough that they would overlap in some step rather than jump past each other.
  SceneObject* up = onLayer(Ball("Up", {0, 0}), kBullet);
  SceneObject* down = onLayer(Ball("Down", {0, 100}), kBullet);
  SceneObject* wall = Box("Wall", {0, 200}, {400, 20}, false);
  Body(up).SetVelocity({0, 300});
  Body(down).SetVelocity({0, -300});
  engine.RunSeconds(0.3);  // they cross after 0.14 s
  EXPECT_TRUE(LogOf(up).hits.empty());
  EXPECT_GT(Body(up).Velocity().y, 290);
  EXPECT_LT(Body(down).Velocity().y, -290);
  engine.RunSeconds(0.5);
  EXPECT_EQ(LogOf(up).hits, std::vector<std::string>{"Wall"});
  EXPECT_EQ(LogOf(wall).hits, std::vector<std::string>{"Up"});

  // Meeting again: the next head-on pair collides.
  world.IgnoreLayerCollision(kBullet, kBullet, false);
  SceneObject* a = onLayer(Ball("A", {300, 0}), kBullet);
  SceneObject* b = onLayer(Ball("B", {300, 100}), kBullet);
  Body(a).SetVelocity({0, 300});
  Body(b).SetVelocity({0, -300});
  engine.RunSeconds(0.3);
  EXPECT_EQ(LogOf(a).hits, std::vector<std::string>{"B"});
  EXPECT_LT(Body(a).Velocity().y, -290);

  EXPECT_THROW(world.IgnoreLayerCollision(32, 0), std::out_of_range);
  EXPECT_THROW(world.GetIgnoreLayerCollision(0, -1), std::out_of_range);
}

}  // namespace

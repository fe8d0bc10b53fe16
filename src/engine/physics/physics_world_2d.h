#pragma once
// The 2D physics world of one engine. Each fixed step, after the physics-step callbacks:
//  1. bodies whose transforms code moved follow them (kinematic ones by velocity);
//  2. the library steps;
//  3. dynamic bodies write their placement back;
//  4. the contacts that began during the step are delivered to every active component of
//     both objects whose class has a collision callback (recipients still active at
//     delivery, the other object as it is then).
// Objects meet by their layers: every pair of layers does, except the game's ignored pairs
// (LayerNames) and those IgnoreLayerCollision names. A collider takes its object's layer when it
// attaches (enable, activation, Refresh). Nothing calls out during the library's step, so callbacks
// may create, deactivate and destroy objects freely.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vec.h"

class b2World;

namespace engine {

class Engine;
class Rigidbody2D;
class Collider2D;
class ContactCollector;
class LayerCollisionFilter;
struct BeganContact;

class PhysicsWorld2D {
 public:
  explicit PhysicsWorld2D(Engine& engine);
  ~PhysicsWorld2D();
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  static PhysicsWorld2D& Current();

  b2World& World() { return *world_; }
  // Scene units per second squared.
  Vec2 Gravity() const;
  void SetGravity(Vec2 g);

  // Whether objects on layers a and b (0-31) meet; existing contacts follow at the next step.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // One fixed step of `dt` seconds (the loop calls it; tests may too).
  void Step(float dt);
  int BodyCount() const;
  int BeganContacts() const { return lastContacts_; }

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void AddStatic(Collider2D* c);
  void RemoveStatic(Collider2D* c);
  void Deliver();

  Engine& engine_;
  int hook_ = 0;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactCollector> contacts_;
  std::unique_ptr<LayerCollisionFilter> layers_;
  std::vector<Rigidbody2D*> bodies_;  // with a body, in creation order (swap-removed)
  std::vector<Collider2D*> statics_;  // colliders with a static body of their own
  int lastContacts_ = 0;
  // Delivery's buffers, kept between steps (a callback that steps again takes fresh ones).
  std::vector<BeganContact> spareContacts_;
  std::vector<ObjectId> spareRecipients_;
};

}  // namespace engine

#pragma once
// A 2D collider: one shape on the rigid body of its object, or, without one, on a static
// body of its own. Its friction and bounciness are its bounce material.
#include "engine/core/component.h"
#include "engine/math/vec.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Rigidbody2D;
class PhysicsWorld2D;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  Vec2 offset;
  float friction = 0.4f;
  float bounciness = 0;
  bool isTrigger = false;

  b2Fixture* Fixture() const { return fixture_; }
  // The rigid body this collider is attached to (nullptr for a static collider).
  Rigidbody2D* AttachedRigidbody() const;
  // Rebuilds the shape after a change of its size, its material or its object's layer.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The shape in metres, scaled by the object's scale, centred at `offset`.
  virtual void BuildShape(Vec2 scale, class ShapeSink& sink) const = 0;

 private:
  friend class Rigidbody2D;
  friend class PhysicsWorld2D;
  void Attach();
  void Detach();
  // A static collider whose transform code moved follows it.
  void SyncStatic();
  // Called by the rigid body when its body goes away.
  void ForgetBody();

  b2Fixture* fixture_ = nullptr;
  b2Body* ownBody_ = nullptr;  // static body of a collider without a rigid body
  PhysicsWorld2D* world_ = nullptr;
  int staticIndex_ = -1;
  ObjectId rigidbody_;
  Vec2 syncedPos_;
  float syncedAngle_ = 0;
};

// Receives the shape a collider builds.
class ShapeSink {
 public:
  virtual ~ShapeSink() = default;
  virtual void Add(const b2Shape& shape) = 0;
};

}  // namespace engine

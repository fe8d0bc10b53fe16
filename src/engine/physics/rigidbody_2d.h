#pragma once
// A 2D rigid body: the physics library's body for its object, with the colliders of the same
// object as its shapes. Kept in step with the transform: code that moves the transform moves
// the body before the next physics step (kinematic bodies are driven by velocity, so that the
// solver sees the motion); dynamic bodies write their placement back after the step.
// Deactivating the object takes the body out of the world; destroying it removes the body.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld2D;

enum class BodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  // Scene-file fields (read when the body is made; the setters below apply at once).
  BodyType2D bodyType = BodyType2D::Dynamic;
  float mass = 1;
  float drag = 0;  // linear damping
  float angularDrag = 0.05f;
  float gravityScale = 1;
  bool freezeRotation = false;

  BodyType2D GetBodyType() const { return bodyType; }
  void SetBodyType(BodyType2D type);
  float Mass() const { return mass; }
  void SetMass(float m);
  void SetDrag(float d);
  void SetGravityScale(float g);
  Vec2 Velocity() const;  // scene units per second
  void SetVelocity(Vec2 v);
  float AngularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degrees);
  // Force: acts over the coming physics step. Impulse: changes the velocity at once.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  // Moves the body and its transform now (an explicit teleport, also for kinematic bodies).
  void MovePosition(Vec2 position);
  // Turns the object about z to `radians` now, its transform and (for a dynamic body) its
  // body together, so the next step needs no conversion back from the transform.
  void TurnTo(float radians);

  b2Body* Body() const { return body_; }
  // The body, made at the transform's world placement if it does not exist yet.
  b2Body* EnsureBody();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld2D;
  friend class Collider2D;
  void DestroyBody();
  void ApplyMass();
  // The transform moved since the last step: teleport or drive the body.
  void SyncFromTransform(float dt);
  void SyncToTransform();

  b2Body* body_ = nullptr;
  PhysicsWorld2D* world_ = nullptr;
  int worldIndex_ = -1;
  std::vector<ObjectId> colliders_;
  // The transform's world placement as the body last saw it, and the body angle that rotation
  // stands for: a rotation equal to syncedRot_ needs no conversion.
  Vec2 syncedPos_;
  Quat syncedRot_;
  float syncedAngle_ = 0;
  Vec2 codeVelocity_;  // of a kinematic body, restored once code stops moving it
  bool driven_ = false;
};

}  // namespace engine

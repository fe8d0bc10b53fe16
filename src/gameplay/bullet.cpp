#include "gameplay/bullet.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_units.h"
#include "engine/physics/rigidbody_2d.h"
#include "gameplay/once_log.h"
#include "gameplay/scene_suspension.h"

namespace vuz {

void Bullet::Start() {
  rig = GetGameObject().GetComponent<engine::Rigidbody2D>();
}

void Bullet::FixedUpdate() {
  if (SceneSuspension::ShouldSkipStep()) return;
  engine::Rigidbody2D* rb = rig.Get();
  if (!rb) {
    WarnOnce(warnedNoBody_, "Bullet " + GetGameObject().Name() + " has no Rigidbody2D");
    return;
  }
  engine::Vec2 v = rb->Velocity();
  engine::Transform& t = GetTransform();
  engine::Quat r = t.Rotation();
  // The same flight and nothing else turned it since the last turn: it points along v already.
  if (v == turnedFor_ && r == turnedTo_) return;
  // At rest there is no direction to turn to: keep the orientation.
  if (v.Magnitude() < 1e-4f) return;
  // Up, (0, 1), turned by a about z is (-sin a, cos a): along v.
  float a = std::atan2(-v.x, v.y);
  turnedFor_ = v;
  if (a == turnedAngle_ && r == turnedTo_) return;
  if (&rb->GetGameObject() == &GetGameObject())
    rb->TurnTo(a);
  else
    t.SetRotation(engine::physics::RotationOf(a));
  turnedAngle_ = a;
  turnedTo_ = t.Rotation();
}

void Bullet::OnCollisionEnter2D(const engine::Collision2D& c) {
  if (!c.gameObject || !c.gameObject->CompareTag("BulletWall")) return;
  // Deactivating first takes the bullet out of play at once, whenever Destroy removes the object.
  GetGameObject().SetActive(false);
  engine::Destroy(&GetGameObject());
}

VUZ_REGISTER_COMPONENT(Bullet, engine::Component) {
  c.Field("m_speed", &Bullet::m_speed).Field("attackVal", &Bullet::attackVal);
}

}  // namespace vuz

#pragma once
// A shot of the turret: carries its attack value, turns along its flight each physics step
// and removes itself on touching a wall tagged "BulletWall".
#include <cstdint>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {
class Rigidbody2D;
}

namespace vuz {

class Bullet : public engine::Component {
 public:
  float m_speed = 0.05f;
  engine::WeakRef<engine::Rigidbody2D> rig;
  int64_t attackVal = 0;

  void SetAttack(int64_t attack) { attackVal = attack; }
  int64_t GetAttack() const { return attackVal; }

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  bool warnedNoBody_ = false;
  // The last turn: the velocity it was for, its angle and the world rotation it left. NaN
  // until the first, so that nothing matches it.
  static constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
  engine::Vec2 turnedFor_{kNone, kNone};
  float turnedAngle_ = kNone;
  engine::Quat turnedTo_{kNone, kNone, kNone, kNone};
};

}  // namespace vuz

#pragma once
// The aim area: while a finger is down on it, the aim marker follows the finger and its
// world position is the turret's aim point. One aim state for the whole game (statics).
// The pointer handlers take the pointer's position in screen pixels.
#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec.h"

namespace engine {
class Transform;
}

namespace vuz {

class AimControl : public engine::Component {
 public:
  static inline bool IsAiming = false;
  static inline engine::Vec3 aimPos;

  engine::WeakRef<engine::Transform> transAim;

  void OnPointerDown(engine::Vec2 pixel);
  void OnDrag(engine::Vec2 pixel);
  void OnPointerUp();
  void OnPointerExit();

  // No release or exit comes to an area that goes away while pressed: aiming ends then too.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Place(engine::Vec3 local);
  void EndAim();
};

}  // namespace vuz

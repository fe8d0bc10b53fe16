#pragma once
// The aim area: while a finger is down on it, the aim marker follows the finger and its
// world position is the turret's aim point. One aim state for the whole game (statics).
// It hears the UI event system's press, release, drag and exit on its own element.
#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class Transform;
}

namespace vuz {

class AimControl : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IDragHandler,
                   public engine::IPointerExitHandler {
 public:
  static inline bool IsAiming = false;
  static inline engine::Vec3 aimPos;

  engine::WeakRef<engine::Transform> transAim;

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;
  void OnPointerExit(const engine::PointerEventData& data) override;

  // No release or exit comes to an area that goes away while pressed: aiming ends then too.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Place(engine::Vec3 local);
  engine::Vec3 MarkerAt(engine::Vec2 px, float z) const;
  void EndAim();
};

}  // namespace vuz

#include "gameplay/aim_control.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"

namespace vuz {

void AimControl::Place(engine::Vec3 local) {
  engine::Transform* t = transAim.Get();
  if (!t) return;
  t->SetLocalPosition(local);
  // Read back after the move, so aimPos holds what Position() reports, not the local value passed
  // in.
  aimPos = t->Position();
}

// The pointer's offset from the screen's centre in the canvas's units (the registry width
// against the screen width would be right on one screen size only), less the area's height.
engine::Vec3 AimControl::MarkerAt(engine::Vec2 px, float z) const {
  int hw = engine::Screen::Width() / 2, hh = engine::Screen::Height() / 2;
  float unit = engine::Canvas::ScreenScaleOf(GetGameObject());
  float ly = GetTransform().LocalPosition().y;
  return {(px.x - float(hw)) / unit, (px.y - float(hh)) / unit - ly, z};
}

void AimControl::OnPointerDown(const engine::PointerEventData& data) {
  engine::Transform* t = transAim.Get();
  if (!t) return;
  t->GetGameObject().SetActive(true);
  Place(MarkerAt(data.position, 0));
  IsAiming = true;
}

void AimControl::OnDrag(const engine::PointerEventData& data) {
  if (!transAim) return;
  Place(MarkerAt(data.position, 1));
}

void AimControl::EndAim() {
  if (engine::Transform* t = transAim.Get()) t->GetGameObject().SetActive(false);
  IsAiming = false;
}

void AimControl::OnPointerUp(const engine::PointerEventData&) {
  EndAim();
}

void AimControl::OnPointerExit(const engine::PointerEventData&) {
  EndAim();
}

void AimControl::OnDisable() {
  // Ends an aim whose release may never arrive once the component is disabled.
  if (IsAiming) EndAim();
}

void AimControl::OnDestroy() {
  if (IsAiming) EndAim();
}

VUZ_REGISTER_COMPONENT(AimControl, engine::Component) {
  c.Field("transAim", &AimControl::transAim);
}

}  // namespace vuz

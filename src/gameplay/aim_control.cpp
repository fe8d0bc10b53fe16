#include "gameplay/aim_control.h"

#include "app/defult_object_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"

namespace vuz {

void AimControl::Place(engine::Vec3 local) {
  engine::Transform* t = transAim.Get();
  if (!t) return;
  t->SetLocalPosition(local);
  aimPos = t->Position();
}

void AimControl::OnPointerDown(const engine::PointerEventData& data) {
  engine::Vec2 px = data.position;
  engine::Transform* t = transAim.Get();
  if (!t) return;
  int hw = engine::Screen::Width() / 2, hh = engine::Screen::Height() / 2;
  float ly = GetTransform().LocalPosition().y;
  t->GetGameObject().SetActive(true);
  Place({px.x - float(hw), px.y - float(hh) - ly, 0});
  IsAiming = true;
}

void AimControl::OnDrag(const engine::PointerEventData& data) {
  engine::Vec2 px = data.position;
  if (!transAim) return;
  int w = engine::Screen::Width();
  int hw = w / 2, hh = engine::Screen::Height() / 2;
  // Without a registry (or a screen size) the drag is not scaled.
  DefultObjectManager* reg = DefultObjectManager::getInstance();
  float s = reg && w > 0 ? float(reg->width) / float(w) : 1.0f;
  float ly = GetTransform().LocalPosition().y;
  Place({s * (px.x - float(hw)), px.y - float(hh) - ly, 1});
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
  if (IsAiming) EndAim();
}

void AimControl::OnDestroy() {
  if (IsAiming) EndAim();
}

VUZ_REGISTER_COMPONENT(AimControl, engine::Component) {
  c.Field("transAim", &AimControl::transAim);
}

}  // namespace vuz

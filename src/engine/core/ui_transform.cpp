/*
 * Lays out a UI element from its parent's rectangle, recomputed up the chain on each call. Under a
 * parent that is not a UiTransform, or with none, a default Rect stands in.
 */
#include "engine/core/ui_transform.h"

#include "engine/core/scene_object.h"

namespace engine {

Rect UiTransform::ParentRect() const {
  Transform* p = Parent();
  auto* rp = dynamic_cast<UiTransform*>(p);
  return rp ? rp->GetRect() : Rect{};
}

Rect UiTransform::GetRect() const {
  Rect pr = ParentRect();
  // Parent width 200, anchors 0.25 to 0.75 and a size delta of 10 give 200 * 0.5 + 10 = 110.
  float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vec2 UiTransform::AnchorReference() const {
  Rect pr = ParentRect();
  float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

Vec2 UiTransform::AnchoredPosition() const {
  return LocalPosition().xy() - AnchorReference();
}

void UiTransform::SetAnchoredPosition(Vec2 p) {
  Vec2 ref = AnchorReference();
  Vec3 lp = LocalPosition();
  SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

void UiTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Rect pr = ParentRect();
  float parentSize = i == 0 ? pr.width : pr.height;
  // Solves GetRect's formula for the delta; the pivot stays put.
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
}

}  // namespace engine

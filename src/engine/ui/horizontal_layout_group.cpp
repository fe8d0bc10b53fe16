/*
 * Measures the row, then places it, in two passes over the children. Both must skip the same
 * children and add spacing alike, or the fitted width would not match the placement.
 */
#include "engine/ui/horizontal_layout_group.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"

namespace engine {

void HorizontalLayoutGroup::Layout() {
  UiTransform* self = GetGameObject().GetUiTransform();
  if (!self) return;
  float width = paddingLeft;
  bool first = true;
  for (auto& ch : GetGameObject().Children()) {
    UiTransform* rt = ch->GetUiTransform();
    if (!rt || !ch->ActiveSelf()) continue;
    if (!first) width += spacing;
    first = false;
    width += rt->Width();
  }
  // Paddings of 10 and 10, spacing 5 and widths 40 and 60 give 125. The right padding has an
  // effect only with fitWidth.
  width += paddingRight;
  if (fitWidth) self->SetSizeWithCurrentAnchors(Axis::Horizontal, width);
  // Read after the resize, which can move the left edge.
  Rect r = self->GetRect();
  float x = r.x + paddingLeft;
  first = true;
  for (auto& ch : GetGameObject().Children()) {
    UiTransform* rt = ch->GetUiTransform();
    if (!rt || !ch->ActiveSelf()) continue;
    if (!first) x += spacing;
    first = false;
    float w = rt->Width();
    Vec3 lp = rt->LocalPosition();
    // x is the child's left edge: at -52.5, a child 40 wide with pivot 0.5 goes to -32.5.
    rt->SetLocalPosition({x + w * rt->Pivot().x, lp.y, lp.z});
    x += w;
  }
}

VUZ_REGISTER_COMPONENT(HorizontalLayoutGroup, Component) {
  c.Field("spacing", &HorizontalLayoutGroup::spacing)
      .Field("paddingLeft", &HorizontalLayoutGroup::paddingLeft)
      .Field("paddingRight", &HorizontalLayoutGroup::paddingRight)
      .Field("fitWidth", &HorizontalLayoutGroup::fitWidth);
}

}  // namespace engine

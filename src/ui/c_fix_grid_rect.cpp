#include "ui/c_fix_grid_rect.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/ui_transform.h"
#include "engine/log/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/scroll_rect.h"

namespace vuz {

void CFixGridRect::Start() {
  if (itemWidth <= 0) engine::Log::Error("请设置Item的宽度");
  halfItemLength = itemWidth * 0.5f;
  engine::SceneObject* c = content.Get();
  contentRectTf = c ? c->GetUiTransform() : nullptr;
}

float CFixGridRect::SnapTarget(float x, float itemWidth) {
  if (!(itemWidth > 0)) return x;
  double v = std::fabs(double(x));
  double n = std::floor(v / itemWidth);  // on a double: no integer to overflow
  double base = double(itemWidth) * n;
  double target = v > base + double(itemWidth) * 0.5 ? double(itemWidth) * (n + 1) : base;
  return float(-target);
}

void CFixGridRect::OnEndDrag(const engine::PointerEventData&) {
  engine::ScrollRect* scroll = scorllRect.Get();
  engine::SceneObject* c = content.Get();
  if (!scroll || !c) {
    if (!missingLogged_)
      engine::Log::Warning("CFixGridRect on " + Name() + ": no scroll view or content; no snap");
    missingLogged_ = true;
    return;
  }
  scroll->StopMovement();
  currentPosX = c->GetTransform().LocalPosition().x;
  float pos = scroll->HorizontalNormalizedPosition();
  // Pulled past an end (or nothing to scroll): the scroll view springs back by itself.
  if (!std::isfinite(pos) || pos < 0 || pos > 1) return;
  // Without an item width there is nothing to snap to (the start already said so).
  if (!(itemWidth > 0)) return;
  formalPosX = SnapTarget(currentPosX, itemWidth);
  if (engine::UiTransform* rt = contentRectTf.Get())
    engine::Tweens::LocalMoveX(*rt, formalPosX, 0.2f, false);
}

VUZ_REGISTER_COMPONENT(CFixGridRect, engine::Component) {
  c.Field("content", &CFixGridRect::content)
      .Field("scorllRect", &CFixGridRect::scorllRect)
      .Field("itemWidth", &CFixGridRect::itemWidth);
}

}  // namespace vuz

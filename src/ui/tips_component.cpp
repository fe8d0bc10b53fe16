/*
 * At start, sets both sides of the object's rectangle to the screen size read at that moment, so a
 * later change of screen size is not followed. Without a rectangle transform it logs an error and
 * changes nothing.
 */
#include "ui/tips_component.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"

namespace vuz {

void TipsComponent::Start() {
  engine::UiTransform* rt = GetGameObject().GetUiTransform();
  if (!rt) {
    engine::Log::Error("TipsComponent on " + Name() + ": no rectangle transform to stretch");
    return;
  }
  rt->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, float(engine::Screen::Width()));
  rt->SetSizeWithCurrentAnchors(engine::Axis::Vertical, float(engine::Screen::Height()));
}

VUZ_REGISTER_COMPONENT(TipsComponent, engine::Component) {}

}  // namespace vuz

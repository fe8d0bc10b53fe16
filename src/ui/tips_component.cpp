#include "ui/tips_component.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"

namespace vuz {

void TipsComponent::Start() {
  engine::UiTransform* rt = GetGameObject().GetUiTransform();
  if (!rt) {
    engine::Log::Error("TipsComponent on " + Name() + ": no rectangle transform to stretch");
    return;
  }
  // The screen in the UI's units, so the strip spans it under a scaled canvas too.
  rt->SetSizeWithCurrentAnchors(engine::Axis::Horizontal,
                                engine::Canvas::ScreenWidthIn(GetGameObject()));
  rt->SetSizeWithCurrentAnchors(engine::Axis::Vertical,
                                engine::Canvas::ScreenHeightIn(GetGameObject()));
}

VUZ_REGISTER_COMPONENT(TipsComponent, engine::Component) {}

}  // namespace vuz

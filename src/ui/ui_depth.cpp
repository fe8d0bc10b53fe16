/*
 * At start, isUI decides between giving the order to one canvas and writing it to renderers in a
 * recursive walk. This happens once, so renderers added or activated later keep their own order.
 */
#include "ui/ui_depth.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"

namespace vuz {
namespace {
// Renderers that are disabled but sit on active objects count too.
void SortRenderers(engine::SceneObject& go, int order) {
  for (auto* r : go.GetComponents<engine::Renderer>()) r->sortingOrder = order;
  // An inactive child is skipped together with everything below it; the object the walk starts
  // from is not tested.
  for (auto& ch : go.Children())
    if (ch->ActiveInHierarchy()) SortRenderers(*ch, order);
}
}  // namespace

void UIDepth::Start() {
  engine::SceneObject& go = GetGameObject();
  if (isUI) {
    auto* canvas = go.GetComponent<engine::Canvas>();
    if (!canvas) canvas = go.AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
  } else {
    SortRenderers(go, order);
  }
}

VUZ_REGISTER_COMPONENT(UIDepth, engine::Component) {
  c.Field("order", &UIDepth::order).Field("isUI", &UIDepth::isUI);
}

}  // namespace vuz

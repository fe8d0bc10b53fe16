#include "ui/sz_ui_render_queue.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"

namespace vuz {

void SZUIRenderQueue::Apply() {
  if (auto* r = GetGameObject().GetComponent<engine::Renderer>())
    if (engine::Material* m = r->sharedMaterial.Get()) m->SetRenderQueue(renderQueue);
  // The game is always running here; there is no editing mode.
  if (runOnlyOnce) SetEnabled(false);
}

VUZ_REGISTER_COMPONENT(SZUIRenderQueue, engine::Component) {
  c.Field("renderQueue", &SZUIRenderQueue::renderQueue)
      .Field("runOnlyOnce", &SZUIRenderQueue::runOnlyOnce);
}

}  // namespace vuz

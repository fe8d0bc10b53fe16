/*
 * Registers Renderer with its two sorting numbers; sharedMaterial is not among the registered
 * fields.
 */
#include "engine/render/renderer.h"

#include "engine/core/component_registry.h"

namespace engine {

VUZ_REGISTER_COMPONENT(Renderer, Component) {
  c.Field("sortingOrder", &Renderer::sortingOrder)
      .Field("sortingLayerID", &Renderer::sortingLayerID);
}

}  // namespace engine

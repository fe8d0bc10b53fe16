/*
 * Registers canvas groups and the two raycasters with the component registry, listing the fields
 * each one exposes.
 */
#include "engine/core/component_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"

namespace engine {

VUZ_REGISTER_COMPONENT(CanvasGroup, Component) {
  c.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
VUZ_REGISTER_COMPONENT(GraphicRaycaster, Component) {
  c.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}
// No fields are listed, but the class still has to be registered to be known.
VUZ_REGISTER_COMPONENT(PhysicsRaycaster, Component) {}

}  // namespace engine

/*
 * Registers both ray filter components, the second on top of the first.
 */
#include "ui/dui_ray_ignore.h"

#include "engine/core/component_registry.h"

namespace vuz {

VUZ_REGISTER_COMPONENT(DUIRayIgnore, engine::Component) {}
VUZ_REGISTER_COMPONENT(CIgnoreRayCast, DUIRayIgnore) {}

}  // namespace vuz

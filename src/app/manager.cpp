/*
 * Registers the manager base as a component, with Base as its parent.
 */
#include "app/manager.h"

#include "engine/core/component_registry.h"

namespace vuz {

VUZ_REGISTER_COMPONENT(Manager, Base) {}

}  // namespace vuz

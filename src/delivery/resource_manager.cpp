#include "delivery/resource_manager.h"

#include "engine/core/component_registry.h"

namespace vuz {

VUZ_REGISTER_COMPONENT(ResourceManager, Manager) {}

}  // namespace vuz

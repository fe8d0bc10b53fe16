#include "net/network_manager.h"

#include "engine/core/component_registry.h"

namespace vuz {

VUZ_REGISTER_COMPONENT(NetworkManager, Manager) {}

}  // namespace vuz

#include "delivery/thread_manager.h"

#include "engine/core/component_registry.h"

namespace vuz {

VUZ_REGISTER_COMPONENT(ThreadManager, Manager) {}

}  // namespace vuz

#include "delivery/game_manager.h"

#include "engine/core/component_registry.h"

namespace vuz {

VUZ_REGISTER_COMPONENT(GameManager, Manager) {}

}  // namespace vuz

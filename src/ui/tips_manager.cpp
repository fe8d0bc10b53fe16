#include "ui/tips_manager.h"

#include "engine/core/component_registry.h"

namespace vuz {

VUZ_REGISTER_COMPONENT(TipsManager, Manager) {}

}  // namespace vuz

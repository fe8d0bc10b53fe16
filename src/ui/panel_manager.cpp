#include "ui/panel_manager.h"

#include "engine/core/component_registry.h"

namespace vuz {

VUZ_REGISTER_COMPONENT(PanelManager, Manager) {}

}  // namespace vuz

#include "scripting/lua_manager.h"

#include "engine/core/component_registry.h"

namespace vuz {

VUZ_REGISTER_COMPONENT(LuaManager, Manager) {}

}  // namespace vuz

/*
 * Runs a script function by its dotted name through the LuaManager found in the facade, and gives
 * nullopt when there is none.
 */
#include "app/app_facade.h"
#include "app/manager_name.h"
#include "delivery/util.h"
#include "scripting/lua_manager.h"

namespace vuz {

lua::LuaResults Util::CallMethod(const std::string& module, const std::string& func,
                                 const std::vector<lua::LuaValue>& args) {
  LuaManager* mgr = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
  if (!mgr) return std::nullopt;
  return mgr->CallFunction(module + "." + func, args);
}

}  // namespace vuz

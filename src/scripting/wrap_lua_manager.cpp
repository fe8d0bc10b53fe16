// Script face of the script runtime manager. CallFunction takes its arguments after the
// name and answers an array table, or nil for none.
#include "lua/class_builder.h"
#include "lua/object_box.h"
#include "scripting/lua_manager.h"
#include "scripting/script_args.h"

namespace {

using vuz::LuaManager;

int CallFunction(lua_State* L) {
  LuaManager* self = lua::CheckObject<LuaManager>(L, 1);
  if (!self) throw lua::ConversionError("the LuaManager is destroyed");
  std::string name = lua::Converter<std::string>::Check(L, 2);
  return vuz::PushResults(L, self->CallFunction(name, vuz::ScriptArgs(L, 3)));
}

}  // namespace

VUZ_LUA_BINDING(LuaManager) {
  lua::Class<LuaManager>("LuaManager")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("InitStart", &LuaManager::InitStart)
      .Method("DoFile", &LuaManager::DoFile)
      .Params({"filename"})
      .RawMethod("CallFunction", CallFunction, {"string", "..."}, "any[]?")
      .Params({"funcName"})
      .Method("LuaGC", &LuaManager::LuaGC)
      .Method("Close", &LuaManager::Close);
}

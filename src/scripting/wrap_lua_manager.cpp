// Script face of the script runtime manager. CallFunction takes its arguments after the
// name and answers an array table, or nil for none.
#include "lua/class_builder.h"
#include "lua/object_box.h"
#include "scripting/lua_manager.h"
#include "scripting/script_args.h"

namespace {

using vuz::LuaManager;

// Bound raw because the number of arguments varies. On the stack, index 1 is the manager, 2 the
// function name and 3 onward the arguments: m:CallFunction("M.add", 2, 3) hands over 2 and 3 from
// indexes 3 and 4, and a result of 5 comes back as the table {5}.
int CallFunction(lua_State* L) {
  LuaManager* self = lua::CheckObject<LuaManager>(L, 1);
  // A script can still hold the manager after the host has destroyed it; without this test the
  // call below would go through a null pointer.
  if (!self) throw lua::ConversionError("the LuaManager is destroyed");
  std::string name = lua::Converter<std::string>::Check(L, 2);
  // PushResults leaves one value, table or nil, and its return value tells Lua how many results to
  // take.
  return vuz::PushResults(L, self->CallFunction(name, vuz::ScriptArgs(L, 3)));
}

}  // namespace

VUZ_LUA_BINDING(LuaManager) {
  lua::Class<LuaManager>("LuaManager")
      .Doc("The script runtime manager: owns the game's one Lua state.")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("InitStart", &LuaManager::InitStart)
      .Doc(
          "Loads the script bundles, runs Main.lua and its Main(), and starts the frame events. "
          "The boot calls it; a script has no need to.")
      .Method("DoFile", &LuaManager::DoFile)
      .Params({"filename"})
      .Doc(
          "Runs the script `filename` (a path inside content/lua, with or without \".lua\", such "
          "as \"Logic/Level\"); an error in it, or a file no bundle holds, raises an error with "
          "the traceback.")
      .RawMethod("CallFunction", CallFunction, {"string", "..."}, "any[]?")
      .Params({"funcName"})
      .Doc(
          "Calls the script function named `funcName` (\"Module.func\") with the further "
          "arguments; returns its results as an array, nil for a missing function.")
      .Method("LuaGC", &LuaManager::LuaGC)
      .Doc("Runs one full garbage collection of the script runtime.")
      .Method("Close", &LuaManager::Close)
      .Doc("Disposes the script runtime; later calls fail. Not for game scripts.");
}

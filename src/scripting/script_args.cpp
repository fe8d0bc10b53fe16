/*
 * Copies script arguments from the Lua stack into a host list, and turns a host result list into
 * one Lua value.
 */
#include "scripting/script_args.h"

namespace vuz {

std::vector<lua::LuaValue> ScriptArgs(lua_State* L, int first) {
  std::vector<lua::LuaValue> args;
  // With first 3 and a stack top of 5, slots 3 to 5 are taken; a top below first gives an empty
  // list.
  for (int i = first; i <= lua_gettop(L); ++i) args.push_back(lua::LuaValue::FromStack(L, i));
  return args;
}

int PushResults(lua_State* L, const lua::LuaResults& results) {
  if (!results) {
    lua_pushnil(L);
    return 1;
  }
  lua_createtable(L, static_cast<int>(results->size()), 0);
  for (size_t i = 0; i < results->size(); ++i) {
    (*results)[i].Push(L);
    // Lua arrays start at 1, so result 0 goes to slot 1. The table is at -2 because the value lies
    // above it, and rawseti pops that value.
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  return 1;
}

}  // namespace vuz

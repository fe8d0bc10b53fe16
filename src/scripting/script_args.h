#pragma once
// Script calls that take any number of values and hand back a host result array: the
// values from a stack index on, and the array as a table (nil for none).
#include <vector>

#include <lua.hpp>

#include "lua/lua_value.h"

namespace vuz {

std::vector<lua::LuaValue> ScriptArgs(lua_State* L, int first);
// Pushes one value: the results as an array table, or nil.
int PushResults(lua_State* L, const lua::LuaResults& results);

}  // namespace vuz

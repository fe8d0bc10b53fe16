/*
 * Moves fixed sets of named floats between C++ arrays and Lua tables, for converters that supply
 * the names, defaults and required count.
 */
#include "lua/math_converters.h"

#include <string>

namespace lua {

void PushNumberTable(lua_State* L, const char* type, const char* const* names, const float* values,
                     int count) {
  lua_createtable(L, 0, count);
  for (int k = 0; k < count; ++k) {
    lua_pushnumber(L, values[k]);
    lua_setfield(L, -2, names[k]);
  }
  lua_getfield(L, LUA_REGISTRYINDEX, (std::string("vuz.") + type).c_str());
  if (lua_istable(L, -1))
    lua_setmetatable(L, -2);
  else
    lua_pop(L, 1);
}

void CheckNumberTable(lua_State* L, int index, const char* type, const char* const* names,
                      float* values, int count, int required) {
  if (!lua_istable(L, index)) ThrowExpected(L, index, type);
  // Each pushed key would shift a relative index: with five values on the stack, -1 becomes 5.
  if (index < 0) index = lua_gettop(L) + index + 1;
  for (int k = 0; k < count; ++k) {
    lua_pushstring(L, names[k]);
    lua_rawget(L, index);
    // A nil field past `required` keeps the caller's default, so {r, g, b} leaves alpha at 1;
    // other non-numbers throw, numeric strings included.
    if (lua_type(L, -1) == LUA_TNUMBER) {
      values[k] = static_cast<float>(lua_tonumber(L, -1));
    } else if (k < required || !lua_isnil(L, -1)) {
      lua_pop(L, 1);
      throw ConversionError(std::string("expected ") + type + " with a number '" + names[k] + "'");
    }
    lua_pop(L, 1);
  }
}

}  // namespace lua

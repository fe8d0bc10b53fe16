#include "lua/lua_function.h"

#include "lua/lua_error.h"

namespace lua {

LuaFunction LuaFunction::FromStack(lua_State* L, int index) {
  if (!lua_isfunction(L, index)) return {};
  return LuaFunction(LuaRef(L, index));
}

LuaResults LuaFunction::Call(const std::vector<LuaValue>& args) const {
  lua_State* L = ref_.Thread();
  if (!L) return std::nullopt;
  if (!lua_checkstack(L, static_cast<int>(args.size()) + 2))
    throw LuaError("too many arguments for a Lua call");
  int base = lua_gettop(L);
  ref_.Push(L);
  for (auto& a : args) a.Push(L);
  return Collect(L, base, ProtectedCall(L, static_cast<int>(args.size()), LUA_MULTRET, Handler()));
}

LuaResults LuaFunction::Collect(lua_State* L, int base, int count) {
  if (count == 0) return std::nullopt;
  std::vector<LuaValue> out;
  out.reserve(count);
  for (int i = 1; i <= count; ++i) out.push_back(LuaValue::FromStack(L, base + i));
  lua_settop(L, base);
  return out;
}

}  // namespace lua

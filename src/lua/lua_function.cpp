/*
 * Runs a held Lua function under the state's traceback handler and gathers its results, dropping
 * them from the stack afterwards.
 */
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
  // The two extra slots hold the handler and the function.
  if (!lua_checkstack(L, static_cast<int>(args.size()) + 2))
    throw LuaError("too many arguments for a Lua call");
  int handler = PushCallee(L);
  for (auto& a : args) a.Push(L);
  return Finish(L, handler, ProtectedCallAbove(L, handler, static_cast<int>(args.size())));
}

}  // namespace lua

/*
 * Calls a held Lua function with host values, taking one of two routes depending on whether
 * pushing the arguments can allocate in Lua.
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
  if (!lua_checkstack(L, static_cast<int>(args.size()) + 3))
    throw LuaError("too many arguments for a Lua call");
  const int nargs = static_cast<int>(args.size());
  if (!AnyPushAllocates(args)) {
    int handler = PushCallee(L);
    for (auto& a : args) a.Push(L);
    return Finish(L, handler, ProtectedCallAbove(L, handler, nargs, LUA_MULTRET, Entry()));
  }
  // Pushing these arguments can start a collection and run finalizers, so the pushes go along as a
  // callback, made on the state it is given.
  int handler = PushCallee(L, true);
  auto push = [&args](lua_State* S) {
    for (auto& a : args) a.Push(S);
  };
  return Finish(L, handler, ProtectedCallPushing(L, handler, nargs, push, LUA_MULTRET, Entry()));
}

}  // namespace lua

#pragma once
// Builds, in one Lua state, the class tables of every registered class; the instance side of a
// class (its metatable and members) is made when the class is first used.
#include <lua.hpp>

namespace lua {

class ClassBinder {
 public:
  // Every class registered so far; classes already bound in this state are left alone.
  static void BindAll(lua_State* L);
  // Whether the value at `index` is nil, false, or a handle to a destroyed object.
  static bool IsNull(lua_State* L, int index);
  // Pushes a function that calls `m` (a static member; `m` must outlive the state).
  static void PushFunction(lua_State* L, const struct Member* m);
};

}  // namespace lua

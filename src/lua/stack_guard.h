#pragma once
// Checks in debug builds that a wrapper leaves the Lua stack as it found it plus the values
// it returns. The check sits on the normal exit (`return guard.Return(n)`), not in a
// destructor, because a Lua error unwinds through wrappers with their stacks half built.
#include <cassert>

#include <lua.hpp>

namespace lua {

class StackGuard {
 public:
  explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  int Return(int results) const {
    assert(lua_gettop(L_) == top_ + results && "Lua stack unbalanced");
    return results;
  }
  void Check() const { Return(0); }
  int Top() const { return top_; }

 private:
  lua_State* L_;
  int top_;
};

}  // namespace lua

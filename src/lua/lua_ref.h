#pragma once
// A Lua value held by host code through a registry reference. Copies share the reference;
// Reset releases it for every copy. Reads as empty once the state is closed.
#include <memory>

#include <lua.hpp>

#include "lua/entry_point.h"
#include "lua/state_life.h"

namespace lua {

class LuaRef {
 public:
  LuaRef() = default;
  // Takes the value at `index` of L (nil gives an empty reference).
  LuaRef(lua_State* L, int index);

  bool Valid() const { return core_ && core_->ref != LUA_NOREF && core_->life->main; }
  explicit operator bool() const { return Valid(); }
  // Pushes the value, or nil when empty.
  void Push(lua_State* L) const;
  // The thread to use the value on, or nullptr when empty.
  lua_State* Thread() const { return Valid() ? CallThread(*core_->life) : nullptr; }
  int Type() const;
  void Reset();
  bool SameAs(const LuaRef& o) const { return core_ == o.core_; }
  const std::shared_ptr<StateLife>& Life() const;

  // A reference that does not keep the value (for caches).
  struct Core;
  using Weak = std::weak_ptr<Core>;
  Weak WeakHandle() const { return core_; }
  static LuaRef Lock(const Weak& weak);

  struct Core {
    std::shared_ptr<StateLife> life;
    int ref = LUA_NOREF;
    // For a function: where it is defined, kept by its first call under the watchdog.
    EntryPoint entry;
    ~Core();
    void Release();
  };
  std::shared_ptr<Core> core_;
};

}  // namespace lua

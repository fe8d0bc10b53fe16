/*
 * Keeps a Lua value alive through a registry slot owned by a shared Core, which frees the slot on
 * Reset or when the last copy goes.
 */
#include "lua/lua_ref.h"

namespace lua {

LuaRef::LuaRef(lua_State* L, int index) {
  if (lua_isnoneornil(L, index)) return;
  auto life = LifeOf(L);
  if (!life) return;
  lua_pushvalue(L, index);
  core_ = std::make_shared<Core>();
  core_->life = std::move(life);
  core_->ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

void LuaRef::Push(lua_State* L) const {
  if (Valid())
    lua_rawgeti(L, LUA_REGISTRYINDEX, core_->ref);
  else
    lua_pushnil(L);
}

int LuaRef::Type() const {
  lua_State* L = Thread();
  if (!L) return LUA_TNIL;
  Push(L);
  int t = lua_type(L, -1);
  lua_pop(L, 1);
  return t;
}

void LuaRef::Reset() {
  if (core_) core_->Release();
  core_.reset();
}

const std::shared_ptr<StateLife>& LuaRef::Life() const {
  static const std::shared_ptr<StateLife> none;
  return core_ ? core_->life : none;
}

LuaRef LuaRef::Lock(const Weak& weak) {
  LuaRef r;
  r.core_ = weak.lock();
  return r;
}

LuaRef::Core::~Core() {
  Release();
}

void LuaRef::Core::Release() {
  // Once the state is closed main is null, so the unref is skipped; clearing ref afterwards makes
  // a second Release, such as the destructor's after Reset, do nothing.
  if (ref != LUA_NOREF && life && life->main) luaL_unref(life->main, LUA_REGISTRYINDEX, ref);
  ref = LUA_NOREF;
}

}  // namespace lua

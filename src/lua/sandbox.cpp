#include "lua/sandbox.h"

#include <atomic>
#include <cstring>

#include "engine/platform/process_exit.h"
#include "lua/protected_call.h"
#include "lua/stack_guard.h"

namespace lua {
namespace {

std::atomic<bool> g_ffi{false};

// Lua 5.1's os.exit: a number, or true (0) and false (1); none is 0.
int Exit(lua_State* L) {
  int code = 0;
  if (lua_isboolean(L, 1))
    code = lua_toboolean(L, 1) ? 0 : 1;
  else if (!lua_isnoneornil(L, 1))
    code = static_cast<int>(luaL_checkinteger(L, 1));
  engine::ProcessExit::Exit(code);
}

// The loaders again, with the mode fixed to text. The originals stay reachable only here.
constexpr const char* kTextOnlyLoaders = R"(
local load0, loadfile0, error = load, loadfile, error
function load(chunk, name, mode, env) return load0(chunk, name, "t", env) end
function loadstring(s, name) return load0(s, name, "t") end
function loadfile(name) return loadfile0(name, "t") end
function dofile(name)
  local f, err = loadfile0(name, "t")
  if not f then error(err, 2) end
  return f()
end
)";

void KeepOnly(lua_State* L, const char* global, const char* const* keep, size_t n) {
  lua_getglobal(L, global);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  lua_createtable(L, 0, static_cast<int>(n));
  for (size_t i = 0; i < n; ++i) {
    lua_getfield(L, -2, keep[i]);
    lua_setfield(L, -2, keep[i]);
  }
  lua_pushvalue(L, -1);
  lua_setglobal(L, global);
  // require "debug" gives the same reduced table.
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_pushvalue(L, -2);
  lua_setfield(L, -2, global);
  lua_pop(L, 3);
}

void Remove(lua_State* L, const char* table, const char* field) {
  lua_getglobal(L, table);
  if (lua_istable(L, -1)) {
    lua_pushnil(L);
    lua_setfield(L, -2, field);
  }
  lua_pop(L, 1);
}

}  // namespace

void Sandbox::AllowFfi(bool allowed) {
  g_ffi = allowed;
}

bool Sandbox::FfiAllowed() {
  return g_ffi;
}

void Sandbox::Apply(lua_State* L) {
  StackGuard guard(L);
  static const char* const kDebug[] = {"traceback", "getinfo"};
  KeepOnly(L, "debug", kDebug, 2);
  lua_getglobal(L, "debug");
  lua_pushcfunction(L, TracebackFunction);
  lua_setfield(L, -2, "traceback");
  lua_pop(L, 1);
  Remove(L, "os", "execute");
  Remove(L, "io", "popen");
  lua_getglobal(L, "os");
  lua_pushcfunction(L, Exit);
  lua_setfield(L, -2, "exit");
  lua_pop(L, 1);
  if (!FfiAllowed()) {
    lua_getglobal(L, "package");
    for (const char* t : {"preload", "loaded"}) {
      lua_getfield(L, -1, t);
      if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_setfield(L, -2, "ffi");
      }
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_setglobal(L, "ffi");
  }
  if (luaL_loadbuffer(L, kTextOnlyLoaders, std::strlen(kTextOnlyLoaders), "=sandbox") == 0)
    lua_call(L, 0, 0);
  guard.Check();
}

}  // namespace lua

#include "lua/sandbox.h"

#include <atomic>
#include <cstring>
#include <string>

#include "engine/log/log.h"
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

// Finalizers of scripts run guarded. LuaJIT hands a finalizer's error on to whatever ran the
// collector: a host push (outside any protected call) or compiled code, which it cannot
// unwind (a crash). Scripts make finalizers only through newproxy(true) (ffi is off and a
// table's __gc does nothing), so the proxy's real metatable stays hidden: it holds a guard as
// __gc, which calls the script's one protected and logs its error. getmetatable gives the
// script an empty stand-in whose every write goes through __newindex into the real one
// (__gc kept apart). Run before debug is reduced.
constexpr const char* kGuardedFinalizers = R"(
local report = ...
local newproxy0, getmetatable0, rawset = newproxy, debug.getmetatable, rawset
local setmetatable, pcall = setmetatable, pcall
local finalizers = setmetatable({}, {__mode = "k"})  -- real metatable -> the script's __gc
local function guard(u)
  local f = finalizers[getmetatable0(u)]
  if not f then return end
  local ok, err = pcall(f, u)
  if not ok then report(err) end
end
function newproxy(arg)
  local p = newproxy0(arg)
  if arg ~= true then return p end
  local real = getmetatable0(p)
  real.__gc = guard
  real.__metatable = setmetatable({}, {
    __index = function(_, k) if k == "__gc" then return finalizers[real] or nil end return real[k] end,
    __newindex = function(_, k, v)
      if k == "__gc" then finalizers[real] = v else rawset(real, k, v) end
    end,
    __metatable = false,
  })
  return p
end
)";

int ReportFinalizerError(lua_State* L) {
  PushErrorText(L, 1, L, 1);
  engine::Log::Error(std::string("a __gc finalizer failed: ") + lua_tostring(L, -1));
  return 0;
}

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
  if (luaL_loadbuffer(L, kGuardedFinalizers, std::strlen(kGuardedFinalizers), "=sandbox") == 0) {
    lua_pushcfunction(L, ReportFinalizerError);
    lua_call(L, 1, 0);
  }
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

#include "module_reload.h"

#include "lua/protected_call.h"

#include <cstring>
#include <set>

#include <lua.hpp>

namespace vuz {
namespace {

// Arguments: module name, chunk, rebind(new, old), definedHere(function, name).
constexpr const char* kReloadScript = R"lua(
local name, chunk, rebind, definedHere = ...
local before = {}
for k, v in pairs(_G) do
  if type(v) == "table" then before[k] = v end
end
local oldModule = package.loaded[name]
local function merge(old, new)
  for k, v in pairs(new) do
    local was = rawget(old, k)
    if was == nil or (type(v) == "function" and type(was) == "function" and definedHere(was, name)) then
      rawset(old, k, v)
    end
  end
  rebind(new, old)
end
local ok, result = pcall(chunk)
for k, old in pairs(before) do
  local now = rawget(_G, k)
  if now ~= old and type(now) == "table" and k ~= "_G" then
    if ok then merge(old, now) end
    rawset(_G, k, old)
  end
end
if not ok then error(result, 0) end
if type(oldModule) == "table" and type(result) == "table" and result ~= oldModule then
  merge(oldModule, result)
  result = oldModule
end
if result ~= nil then package.loaded[name] = result end
)lua";

// Every upvalue of the Lua function at `fn` (and of the Lua functions it reaches through its
// upvalues) that holds the table at `from` is set to the table at `to`. Upvalues of one chunk
// share their cells, so the chunk's local functions follow too.
void Rebind(lua_State* L, int fn, int from, int to, std::set<const void*>& seen) {
  if (!lua_isfunction(L, fn) || lua_iscfunction(L, fn) || !seen.insert(lua_topointer(L, fn)).second)
    return;
  luaL_checkstack(L, 4, "live reload");
  for (int i = 1; lua_getupvalue(L, fn, i) != nullptr; ++i) {
    int value = lua_gettop(L);
    if (lua_rawequal(L, value, from)) {
      lua_pushvalue(L, to);
      lua_setupvalue(L, fn, i);
    } else if (lua_isfunction(L, value)) {
      Rebind(L, value, from, to, seen);
    }
    lua_settop(L, value - 1);
  }
}

int RebindTable(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checktype(L, 2, LUA_TTABLE);
  std::set<const void*> seen;
  lua_pushnil(L);
  while (lua_next(L, 1) != 0) {
    Rebind(L, lua_gettop(L), 1, 2, seen);
    lua_pop(L, 1);
  }
  return 0;
}

int DefinedHere(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  const char* module = luaL_checkstring(L, 2);
  lua_Debug ar;
  lua_pushvalue(L, 1);
  lua_getinfo(L, ">S", &ar);
  lua_pushboolean(L, ar.source && SourceIsModule(ar.source, module));
  return 1;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool SourceIsModule(const std::string& source, const std::string& module) {
  if (source.empty() || source[0] != '@' || module.empty()) return false;
  std::string path = source.substr(1);
  for (const char* ext : {".bytes", ".lua"})
    if (EndsWith(path, ext)) path.resize(path.size() - std::strlen(ext));
  return path == module || EndsWith(path, "/" + module);
}

std::string RerunModule(lua_State* L, const std::string& module) {
  int chunk = lua_gettop(L);
  // The handler gives any error value as located text with its traceback.
  lua::PushTraceback(L);
  int handler = lua_gettop(L);
  if (luaL_loadbuffer(L, kReloadScript, std::strlen(kReloadScript), "=live reload") != 0) {
    std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "error";
    lua_settop(L, chunk - 1);
    return error;
  }
  lua_pushstring(L, module.c_str());
  lua_pushvalue(L, chunk);
  lua_pushcfunction(L, RebindTable);
  lua_pushcfunction(L, DefinedHere);
  std::string error;
  if (lua_pcall(L, 4, 0, handler) != 0)
    error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "error";
  lua_settop(L, chunk - 1);
  return error;
}

}  // namespace vuz

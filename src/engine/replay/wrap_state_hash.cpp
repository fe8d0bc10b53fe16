// Script face of the state hash: StateHash.Add(name, value) puts a value of the game's own
// state into the hash that --state-hash-every logs and replays compare; nil removes it. Only
// numbers, strings and booleans: other values print as addresses, which differ from run to run.
#include <cstdio>
#include <string>

#include "engine/replay/state_hash.h"
#include "lua/class_builder.h"

namespace {

int AddStateValue(lua_State* L) {
  std::string name = luaL_checkstring(L, 1);
  std::string value;
  switch (lua_type(L, 2)) {
    case LUA_TNIL:
    case LUA_TNONE:
      engine::StateHash::Remove(name);
      return 0;
    case LUA_TBOOLEAN:
      value = lua_toboolean(L, 2) ? "true" : "false";
      break;
    case LUA_TNUMBER: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.17g", double(lua_tonumber(L, 2)));
      value = buf;
      break;
    }
    case LUA_TSTRING: {
      size_t n = 0;
      const char* s = lua_tolstring(L, 2, &n);
      value.assign(s, n);
      break;
    }
    default:
      return luaL_error(L, "StateHash.Add: value must be a number, string, boolean or nil, not %s",
                        luaL_typename(L, 2));
  }
  if (!engine::StateHash::Add(name, value))
    return luaL_error(L, "StateHash.Add: more than %d names", int(engine::StateHash::kMaxValues));
  return 0;
}

}  // namespace

VUZ_LUA_BINDING(StateHash) {
  lua::StaticClass("StateHash")
      .Doc("Script values that join the scene's state hash (`--state-hash-every`, replays), so "
           "that a replay that parts from its recording is caught where the game's own state "
           "parts.")
      .RawStatic("Add", AddStateValue, {"string", "any"}, "nil")
      .Params({"name", "value"})
      .Doc("Sets `name` to a number, text or boolean in the hash (nil removes it); at most 4,096 "
           "names, more raise an error.");
}

/*
 * Replaces math.random and math.randomseed in a Lua state with versions that draw from and seed
 * engine::Random, keeping the usual forms with no, one or two arguments.
 */
#include "lua/seeded_math_random.h"

#include <lua.hpp>

#include <cmath>

#include "engine/math/random.h"
#include "lua/stack_guard.h"

namespace lua {
namespace {

int SeededRandom(lua_State* L) {
  double u = engine::Random::LuaUnit();
  switch (lua_gettop(L)) {
    case 0:
      lua_pushnumber(L, u);
      return 1;
    case 1: {
      double hi = std::floor(luaL_checknumber(L, 1));
      luaL_argcheck(L, 1 <= hi, 1, "interval is empty");
      // With u in [0, 1) the result stays in 1..hi: u = 0.5 and hi = 6 give floor(3) + 1 = 4.
      lua_pushnumber(L, std::floor(u * hi) + 1);
      return 1;
    }
    case 2: {
      double lo = std::floor(luaL_checknumber(L, 1));
      double hi = std::floor(luaL_checknumber(L, 2));
      luaL_argcheck(L, lo <= hi, 2, "interval is empty");
      // The + 1 makes hi itself reachable: for -2..2, u = 0.5 gives floor(2.5) - 2 = 0.
      lua_pushnumber(L, std::floor(u * (hi - lo + 1)) + lo);
      return 1;
    }
    default:
      return luaL_error(L, "wrong number of arguments");
  }
}

int SeededRandomSeed(lua_State* L) {
  engine::Random::SeedLua(luaL_checknumber(L, 1));
  return 0;
}

}  // namespace

void InstallSeededMathRandom(lua_State* L) {
  StackGuard guard(L);
  lua_getglobal(L, "math");
  // A state without a math table is left unchanged.
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  lua_pushcfunction(L, SeededRandom);
  lua_setfield(L, -2, "random");
  lua_pushcfunction(L, SeededRandomSeed);
  lua_setfield(L, -2, "randomseed");
  lua_pop(L, 1);
}

}  // namespace lua

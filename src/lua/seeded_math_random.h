#pragma once
// Lua's math.random and math.randomseed drawing from the engine's random source, so that a
// run's seed decides them too. Same arguments and results as the standard functions.
struct lua_State;

namespace lua {

void InstallSeededMathRandom(lua_State* L);

}  // namespace lua

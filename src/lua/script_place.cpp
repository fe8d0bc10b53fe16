#include "lua/script_place.h"

#include <lua.hpp>

#include "lua/state_life.h"

namespace lua {

std::string CallingScriptPlace() {
  lua_State* L = RunningThread::Current();
  if (!L) return "";
  lua_Debug ar;
  // Bounded: the first few frames hold the caller; deeper ones are the caller's callers.
  for (int level = 0; level < 16 && lua_getstack(L, level, &ar); ++level) {
    if (!lua_getinfo(L, "Sl", &ar) || ar.currentline <= 0 || !ar.source) continue;
    std::string source = ar.source[0] == '@' || ar.source[0] == '=' ? ar.source + 1 : ar.short_src;
    return source + ":" + std::to_string(ar.currentline);
  }
  return "";
}

}  // namespace lua

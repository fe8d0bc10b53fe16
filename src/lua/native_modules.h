#pragma once
// The native Lua modules this program links, found by their opener's name. The openers sit
// in static archives built without position-independent code, so they are linked into the
// executables (src/lua/static) and register themselves here when the program starts.
#include <string_view>

#include <lua.hpp>

namespace lua {

// The opener "luaopen_lpeg" and so on, or nullptr when this program has no such module.
lua_CFunction FindOpener(std::string_view openerName);
bool RegisterOpener(std::string_view openerName, lua_CFunction opener);

}  // namespace lua

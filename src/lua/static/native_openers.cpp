// The native modules from Debian's static archives; linked whole into each executable.
#include "lua/native_modules.h"

extern "C" {
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_lpeg(lua_State* L);
int luaopen_bit(lua_State* L);
int luaopen_socket_core(lua_State* L);
}

namespace {
[[maybe_unused]] const bool registered =
    lua::RegisterOpener("luaopen_cjson", luaopen_cjson) &&
    lua::RegisterOpener("luaopen_cjson_safe", luaopen_cjson_safe) &&
    lua::RegisterOpener("luaopen_lpeg", luaopen_lpeg) &&
    lua::RegisterOpener("luaopen_bit", luaopen_bit) &&
    lua::RegisterOpener("luaopen_socket_core", luaopen_socket_core);
}  // namespace

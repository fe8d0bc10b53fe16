#pragma once
// Names of the binding's own entries in the Lua registry, and access to them.
#include <lua.hpp>

namespace lua {

struct ClassInfo;

namespace keys {
inline constexpr const char* kObjectCache = "vuz.objects";  // weak-valued: key -> userdata
inline constexpr const char* kState = "vuz.state";          // light userdata: the LuaState
}  // namespace keys

// Pushes registry[name], a table created on first use with the given weak mode.
void PushRegistryTable(lua_State* L, const char* name, const char* mode = "v");
// Pushes the instance metatable of a class in this state, made on its first use (nil for a
// class without instances).
void PushClassMetatable(lua_State* L, const ClassInfo* cls);

}  // namespace lua

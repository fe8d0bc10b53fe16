#pragma once
// Calls into Lua in protected mode: the function and its arguments are on the stack; an
// error comes back as a LuaError with the script's message and traceback, and the stack is
// left as it was below the function.
#include <lua.hpp>

namespace lua {

// How many host->script calls may be nested on one thread; a call beyond it throws LuaError
// without running anything.
inline constexpr int kMaxCallDepth = 200;
// The host->script calls running on this thread now.
int CallDepth();

// Returns the number of results left on the stack (all of them for LUA_MULTRET).
// `handler` is the registry reference of the state's error handler, when the caller has it.
int ProtectedCall(lua_State* L, int nargs, int nresults = LUA_MULTRET, int handler = LUA_NOREF);
// The same for a caller that pushed the error handler itself, at absolute index `handler`
// right below the function: nothing is moved. The results (their number is returned) sit
// above the handler, which stays; on an error the stack is cut to below the handler.
int ProtectedCallAbove(lua_State* L, int handler, int nargs, int nresults = LUA_MULTRET);
// Pushes the error handler that adds the traceback.
void PushTraceback(lua_State* L);
// Loads a chunk (throws LuaError on a syntax error) and leaves the function on the stack.
void LoadChunk(lua_State* L, const char* data, size_t size, const char* chunkName);

}  // namespace lua

#pragma once
// Calls into Lua in protected mode: the function and its arguments are on the stack; an
// error comes back as a LuaError with the script's message and traceback, and the stack is
// left as it was below the function.
#include <lua.hpp>

#include "engine/loop/stall_detector.h"
#include "lua/entry_point.h"

namespace lua {

// How many host->script calls may be nested on one thread; a call beyond it throws LuaError
// without running anything.
inline constexpr int kMaxCallDepth = 200;
// The host->script calls running on this thread now.
int CallDepth();

// Marks an outermost host->script call for the watchdog (engine::StallDetector), which
// interrupts it with a count hook once it runs past the limit. `L` nullptr: no mark. The
// protected calls below mark themselves; a resume of a script coroutine uses this.
// `function` is an absolute or relative index; `known`: the function's kept entry point,
// filled here when empty.
class WatchedCall {
 public:
  WatchedCall(lua_State* L, int function, EntryPoint* known = nullptr) {
    if (!L || !engine::StallDetector::Watching()) return;
    if (!known || !known->source) {
      Mark(L, function, known);
      return;
    }
    L_ = L;  // a kept entry was filled by Mark, which set the interrupter up
    engine::StallDetector::Enter(L, known->source, known->line);
  }
  ~WatchedCall() {
    if (L_ && engine::StallDetector::Leave()) Disarm();
  }
  WatchedCall(const WatchedCall&) = delete;
  WatchedCall& operator=(const WatchedCall&) = delete;

 private:
  void Mark(lua_State* L, int function, EntryPoint* known);
  // Armed but not reached before the call ended: nothing may fire in the next one. (An
  // interrupter armed just after Leave reaches a later call, which ignores it.)
  void Disarm();
  lua_State* L_ = nullptr;
};

// The work a host call hands to a C function it calls protected (as a light userdata). Such
// functions are on the Lua stack while they run, so a script can get hold of them
// (debug.getinfo(level, "f")) and call them with anything: each takes its work through
// TakeHostJob, which gives it only the pointer the host handed over for this very call.
class HostJob {
 public:
  explicit HostJob(const void* job);
  ~HostJob();
  HostJob(const HostJob&) = delete;
  HostJob& operator=(const HostJob&) = delete;

 private:
  const void* saved_;
};
// The job at `index` if it is the one the host handed over (then no longer valid for a second
// call); otherwise raises "host function called from a script".
const void* TakeHostJob(lua_State* L, int index);

// Returns the number of results left on the stack (all of them for LUA_MULTRET).
// `handler` is the registry reference of the state's error handler, when the caller has it.
int ProtectedCall(lua_State* L, int nargs, int nresults = LUA_MULTRET, int handler = LUA_NOREF);
// The same for a caller that pushed the error handler itself, at absolute index `handler`
// right below the function: nothing is moved. The results (their number is returned) sit
// above the handler, which stays; on an error the stack is cut to below the handler.
// `entry`: the function's kept entry point, as for WatchedCall.
int ProtectedCallAbove(lua_State* L, int handler, int nargs, int nresults = LUA_MULTRET,
                       EntryPoint* entry = nullptr);
// A call whose arguments are pushed inside the protected call: any Lua allocation may run a
// finalizer that destroys host objects or raises, and an error raised outside a protected
// call would unwind through the host. Stack on entry: the error handler at `handler`, the
// trampoline (PushArgTrampoline) above it, the function above that; `push` pushes `nargs`
// values (a host exception from it becomes a Lua error). Results and errors as for
// ProtectedCallAbove.
struct PushJob {
  void (*push)(lua_State* L, const void* context);
  const void* context;
  int nargs;
  int nresults;
  EntryPoint* entry;
};
int ProtectedCallPushing(lua_State* L, int handler, const PushJob& job);
template <class F>
int ProtectedCallPushing(lua_State* L, int handler, int nargs, const F& push,
                         int nresults = LUA_MULTRET, EntryPoint* entry = nullptr) {
  const PushJob job{[](lua_State* S, const void* f) { (*static_cast<const F*>(f))(S); }, &push,
                    nargs, nresults, entry};
  return ProtectedCallPushing(L, handler, job);
}
// Pushes the trampoline of ProtectedCallPushing (made once per state: `ref` is where the
// state keeps it, set on first use).
void PushArgTrampoline(lua_State* L, int& ref);
// Runs host work that makes Lua objects (interning names, filling tables) in a protected
// frame of its own (lua_cpcall): a finalizer's error becomes a LuaError, not an unwind
// through the host. `f` gets `ud` as a light userdata at index 1 and returns nothing.
void ProtectedRun(lua_State* L, lua_CFunction f, void* ud);
// Pushes the text of the error value at `index`: a string or number as it is; anything else
// (nil, a table, an object whose __tostring raises) as "file:line: " of the raise (the first
// frame with a line from `level` on, in `where`) and its __tostring text or "(error object is
// a table value)". Never raises for the value.
void PushErrorText(lua_State* L, int index, lua_State* where, int level);
// debug.traceback for game scripts: the same, but any message given, nil included, becomes
// text (PushErrorText) instead of being handed back unchanged.
int TracebackFunction(lua_State* L);
// Pushes the error handler that adds the traceback.
void PushTraceback(lua_State* L);
// Loads a chunk (throws LuaError on a syntax error) and leaves the function on the stack.
// `mode` as for luaL_loadbufferx: "t" text only, "b" compiled only, "bt" either.
void LoadChunk(lua_State* L, const char* data, size_t size, const char* chunkName,
               const char* mode = "t");
// Pushes the protected loader LoadChunk calls (made on first use: a state makes it at once).
void PushLoadFunction(lua_State* L);

}  // namespace lua

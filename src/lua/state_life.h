#pragma once
// What outlives a Lua state: handles keep this and read as absent once the state is closed.
// Calls back into Lua run on the thread that is running now (a coroutine calling the host),
// which is where the Lua C API wants them.
#include <memory>

#include <lua.hpp>

namespace lua {

class LuaState;

struct StateLife {
  lua_State* main = nullptr;  // nullptr once the state is closed
  LuaState* owner = nullptr;
  int traceback = LUA_NOREF;     // registry reference of the error handler
  int pushThenCall = LUA_NOREF;  // registry reference of ProtectedCallPushing's trampoline
};

// The state's life record, found through the registry; nullptr for a state we did not make.
std::shared_ptr<StateLife> LifeOf(lua_State* L);

namespace detail {
// The Lua thread running host code now (see RunningThread), nullptr outside any script call.
// initial-exec: the library is linked, never loaded late, and this is read on every call.
extern thread_local lua_State* t_running __attribute__((tls_model("initial-exec")));
lua_State* CallThreadOfOther(const StateLife& life, lua_State* running);
}  // namespace detail

// The thread to call on for this state: the running one if it belongs to the state. Inline
// for the common case of a call from the host itself or from the main thread.
inline lua_State* CallThread(const StateLife& life) {
  lua_State* running = detail::t_running;
  if (!running || running == life.main) return life.main;
  return detail::CallThreadOfOther(life, running);
}

// Marks `L` as the running thread while host code called from Lua (or a resumed coroutine)
// runs, restoring the previous one after.
class RunningThread {
 public:
  explicit RunningThread(lua_State* L) : saved_(detail::t_running) { detail::t_running = L; }
  ~RunningThread() { detail::t_running = saved_; }
  RunningThread(const RunningThread&) = delete;
  RunningThread& operator=(const RunningThread&) = delete;
  static lua_State* Current() { return detail::t_running; }

 private:
  lua_State* saved_;
};

}  // namespace lua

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
  int traceback = LUA_NOREF;  // registry reference of the error handler
};

// The state's life record, found through the registry; nullptr for a state we did not make.
std::shared_ptr<StateLife> LifeOf(lua_State* L);

// The thread to call on for this state: the running one if it belongs to the state.
lua_State* CallThread(const StateLife& life);

// Marks `L` as the running thread while host code called from Lua (or a resumed coroutine)
// runs, restoring the previous one after.
class RunningThread {
 public:
  explicit RunningThread(lua_State* L);
  ~RunningThread();
  RunningThread(const RunningThread&) = delete;
  RunningThread& operator=(const RunningThread&) = delete;
  static lua_State* Current();

 private:
  lua_State* saved_;
};

}  // namespace lua

#include "lua/state_life.h"

namespace lua {
namespace {
// initial-exec: the library is linked, never loaded late, and this is read on every call.
__attribute__((tls_model("initial-exec"))) thread_local lua_State* t_running = nullptr;

void* AllocatorOf(lua_State* L) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  return ud;
}
}  // namespace

RunningThread::RunningThread(lua_State* L) : saved_(t_running) {
  t_running = L;
}
RunningThread::~RunningThread() {
  t_running = saved_;
}
lua_State* RunningThread::Current() {
  return t_running;
}

lua_State* CallThread(const StateLife& life) {
  lua_State* running = t_running;
  if (!life.main) return nullptr;
  // Threads of one state share its allocator; that tells ours from another state's.
  if (running && running != life.main && AllocatorOf(running) == AllocatorOf(life.main))
    return running;
  return life.main;
}

}  // namespace lua

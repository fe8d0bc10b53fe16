#include "lua/state_life.h"

namespace lua {
namespace detail {
__attribute__((tls_model("initial-exec"))) thread_local lua_State* t_running = nullptr;
}  // namespace detail
namespace {

void* AllocatorOf(lua_State* L) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  return ud;
}
}  // namespace

lua_State* detail::CallThreadOfOther(const StateLife& life, lua_State* running) {
  if (!life.main) return nullptr;
  // Threads of one state share its allocator; that tells ours from another state's.
  return AllocatorOf(running) == AllocatorOf(life.main) ? running : life.main;
}

}  // namespace lua

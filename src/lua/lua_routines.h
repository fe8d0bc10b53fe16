#pragma once
// Timed routines for scripts. The globals "WaitForSeconds", "WaitForFixedUpdate",
// "WaitForEndOfFrame", "Yield", "StopCoroutine" and "WrapLuaCoroutine" run engine routines
// on one owner component: a script coroutine that waits is resumed by such a routine, and
// every wait ends with the owner. The support script "coroutine" builds coroutine.start,
// coroutine.wait, coroutine.step and friends on them.
namespace engine {
class Component;
}

namespace lua {

class LuaState;

class LuaRoutines {
 public:
  // Registers the globals with `owner` as their component and runs the support script.
  static void Register(LuaState& state, engine::Component& owner);
};

}  // namespace lua

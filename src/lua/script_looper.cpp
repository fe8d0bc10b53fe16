/*
 * Forwards the engine's frame callbacks to three global Lua tables. SetState looks each one up
 * once and keeps the table and its `Call` function, so a frame needs no lookup by name; OnDestroy
 * lets go of both.
 */
#include "lua/script_looper.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/log/log.h"
#include "engine/loop/time.h"
#include "lua/lua_state.h"

namespace lua {

VUZ_REGISTER_COMPONENT(ScriptLooper, engine::Component) {}

void ScriptLooper::Beat::Load(LuaState& state, const char* name) {
  lua_State* L = state.L();
  lua_getglobal(L, name);
  if (lua_istable(L, -1)) {
    event = LuaRef(L, -1);
    lua_getfield(L, -1, "Call");
    call = LuaFunction::FromStack(L, -1);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  // Reached both for a global that is not a table and for a table whose `Call` gave no function.
  if (!call) engine::Log::Warning(std::string("Lua looper: no frame event ") + name);
}

template <class... A>
void ScriptLooper::Beat::Raise(const A&... args) {
  try {
    // The table goes first, as `self`, like `event:Call(...)` in Lua.
    call.Invoke(event, args...);
  } catch (const LuaError& e) {
    // Logged and not rethrown, so a script error does not leave the engine's callback.
    engine::Log::Error(e.what());
  }
}

void ScriptLooper::Beat::Drop() {
  event = {};
  call = {};
}

void ScriptLooper::SetState(LuaState& state) {
  update_.Load(state, "UpdateBeat");
  late_.Load(state, "LateUpdateBeat");
  fixed_.Load(state, "FixedUpdateBeat");
}

void ScriptLooper::Update() {
  update_.Raise(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
}
void ScriptLooper::LateUpdate() {
  late_.Raise();
}
void ScriptLooper::FixedUpdate() {
  fixed_.Raise(engine::Time::FixedDeltaTime());
}

void ScriptLooper::OnDestroy() {
  update_.Drop();
  late_.Drop();
  fixed_.Drop();
}

}  // namespace lua

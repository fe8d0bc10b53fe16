#pragma once
// The component that gives scripts their frame events: "UpdateBeat" every frame (with the
// scaled and the unscaled time step), "LateUpdateBeat" after all frame work and
// "FixedUpdateBeat" every physics step. It stops when destroyed or when the state closes.
#include "engine/core/component.h"
#include "lua/lua_function.h"
#include "lua/lua_ref.h"

namespace lua {

class LuaState;

class ScriptLooper : public engine::Component {
 public:
  // Finds the three events that the support scripts define; logs those that are missing.
  void SetState(LuaState& state);

  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  struct Beat {
    LuaRef event;
    LuaFunction call;
    void Load(LuaState& state, const char* name);
    template <class... A>
    void Raise(const A&... args);
    void Drop();
  };
  Beat update_, late_, fixed_;
};

}  // namespace lua

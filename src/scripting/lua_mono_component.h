#pragma once
// Relays its own lifecycle to one script function as a text argument: "Awake", "Start",
// "Update", "FixedUpdate" (both skipped while an advert plays) and "OnDestroy".
#include "engine/core/component.h"
#include "lua/lua_function.h"

namespace vuz {

class LuaMonoComponent : public engine::Component {
 public:
  // Replaces any earlier handle without disposing it.
  void SetLuaCallback(const lua::LuaFunction& luaCall) { callback = luaCall; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  // Relays "OnDestroy", then drops the handle: the script side still owns it.
  void OnDestroy() override;

 private:
  void Relay(const char* what) const;

  lua::LuaFunction callback;
};

}  // namespace vuz

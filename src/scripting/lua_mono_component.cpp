#include "scripting/lua_mono_component.h"

#include <string>
#include <utility>

#include "ads/ad_pause.h"
#include "engine/core/component_registry.h"

namespace vuz {

// The handle is copied: the script may destroy this component (and its handle) while it runs.
void LuaMonoComponent::Relay(const char* what) const {
  if (!callback) return;
  lua::LuaFunction f = callback;
  f.Invoke(std::string(what));
}

void LuaMonoComponent::Awake() {
  Relay("Awake");
}

void LuaMonoComponent::Start() {
  Relay("Start");
}

void LuaMonoComponent::Update() {
  if (!AdPause::ShouldSkipStep()) Relay("Update");
}

void LuaMonoComponent::FixedUpdate() {
  if (!AdPause::ShouldSkipStep()) Relay("FixedUpdate");
}

void LuaMonoComponent::OnDestroy() {
  lua::LuaFunction f = std::move(callback);
  callback = {};
  if (f) f.Invoke(std::string("OnDestroy"));
}

VUZ_REGISTER_COMPONENT(LuaMonoComponent, engine::Component) {}

}  // namespace vuz

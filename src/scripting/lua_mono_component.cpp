#include "scripting/lua_mono_component.h"

#include <string>

#include "ads/ad_pause.h"
#include "engine/core/component_registry.h"

namespace vuz {

void LuaMonoComponent::Relay(const char* what) const {
  if (callback) callback.Invoke(std::string(what));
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
  Relay("OnDestroy");
  callback = {};
}

VUZ_REGISTER_COMPONENT(LuaMonoComponent, engine::Component) {}

}  // namespace vuz

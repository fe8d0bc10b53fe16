/*
 * Gives its own object the ray caster, event system and input module at start, adding only those
 * it lacks, so components already placed on it stay as they are and are not doubled.
 */
#include "ui/event_util.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/standalone_input_module.h"

namespace vuz {

void EventUtil::Start() {
  engine::SceneObject& go = GetGameObject();
  if (!go.GetComponent<engine::PhysicsRaycaster>()) go.AddComponent<engine::PhysicsRaycaster>();
  if (!go.GetComponent<engine::EventSystem>()) go.AddComponent<engine::EventSystem>();
  if (!go.GetComponent<engine::StandaloneInputModule>())
    go.AddComponent<engine::StandaloneInputModule>();
}

VUZ_REGISTER_COMPONENT(EventUtil, engine::Component) {}

}  // namespace vuz

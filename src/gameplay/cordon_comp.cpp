/*
 * Shows or hides the warning line by activating its object, skipping the call when the state
 * already matches.
 */
#include "gameplay/cordon_comp.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"

namespace vuz {

void CordonComp::SetShow(bool isShow) {
  engine::SceneObject& go = GetGameObject();
  if (go.ActiveSelf() != isShow) go.SetActive(isShow);
}

VUZ_REGISTER_COMPONENT(CordonComp, engine::Component) {}

}  // namespace vuz

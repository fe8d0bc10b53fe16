/*
 * AddClick stores the script handle and adds a listener to the button; each click reads the handle
 * afresh from the component, so the listener holds no script reference of its own. RemoveClick and
 * OnDestroy both dispose the handle.
 */
#include "ui/lua_ui_event.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/weak_ref.h"
#include "engine/ui/button.h"
#include "ui/script_call.h"

namespace vuz {

void LuaUIEvent::AddClick(const lua::LuaFunction& luafunc) {
  if (onClickFuc) return;
  onClickFuc = luafunc;
  auto* button = GetGameObject().GetComponent<engine::Button>();
  if (!button) return;
  // OnDestroy leaves the listener on the button, so it may outlive this component; the weak
  // reference lets a later click find that out.
  engine::WeakRef<LuaUIEvent> self = this;
  button->OnClick().AddListener([self] {
    LuaUIEvent* me = self.Get();
    if (me && me->onClickFuc) CallScript(me->onClickFuc, "LuaUIEvent click", &me->GetGameObject());
  });
}

void LuaUIEvent::RemoveClick() {
  if (auto* button = GetGameObject().GetComponent<engine::Button>())
    button->OnClick().RemoveAllListeners();
  onClickFuc.Dispose();
  // Resetting to an empty handle lets the guard in AddClick accept a new one.
  onClickFuc = lua::LuaFunction();
}

void LuaUIEvent::OnDestroy() {
  onClickFuc.Dispose();
}

VUZ_REGISTER_COMPONENT(LuaUIEvent, engine::Component) {}

}  // namespace vuz

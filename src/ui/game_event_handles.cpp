/*
 * Each engine callback passes through one of two Relay overloads, picked by the type of its event
 * data, and on to CallScript with a label such as "GameEventHandles.OnDrag". A callback whose
 * handle is not set does nothing. When the script throws a std::exception, CallScript logs it
 * under that label, so it does not reach the engine's event dispatch.
 */
#include "ui/game_event_handles.h"

#include <memory>

#include "engine/core/component_registry.h"
#include "ui/script_call.h"

namespace vuz {
namespace {
using engine::BaseEventData;
using engine::PointerEventData;

// The handle is tested before the label and the copy are built, so events nobody listens to cost
// no allocation. The script gets a shared copy because it may keep the data after the engine's
// reference has ended.
void Relay(const lua::LuaFunction& h, const char* name, const PointerEventData& d) {
  if (h)
    CallScript(h, std::string("GameEventHandles.") + name, std::make_shared<PointerEventData>(d));
}
void Relay(const lua::LuaFunction& h, const char* name, const BaseEventData& d) {
  if (h) CallScript(h, std::string("GameEventHandles.") + name, std::make_shared<BaseEventData>(d));
}
}  // namespace

// An empty handle fails the test in Relay, so later events are ignored until a script sets a new
// one. A new handle field must join this list, or it would outlast RemoveEvent.
void GameEventHandles::RemoveEvent() {
  for (lua::LuaFunction* f :
       {&onPointerClick, &onPointerDown, &onPointerUp, &onPointerEnter, &onPointerExit, &onSelect,
        &onDeselect, &onBeginDrag, &onDrag, &onEndDrag})
    *f = lua::LuaFunction();
}

void GameEventHandles::OnPointerClick(const PointerEventData& d) {
  Relay(onPointerClick, "OnPointerClick", d);
}
void GameEventHandles::OnPointerDown(const PointerEventData& d) {
  Relay(onPointerDown, "OnPointerDown", d);
}
void GameEventHandles::OnPointerUp(const PointerEventData& d) {
  Relay(onPointerUp, "OnPointerUp", d);
}
void GameEventHandles::OnPointerEnter(const PointerEventData& d) {
  Relay(onPointerEnter, "OnPointerEnter", d);
}
void GameEventHandles::OnPointerExit(const PointerEventData& d) {
  Relay(onPointerExit, "OnPointerExit", d);
}
void GameEventHandles::OnSelect(const BaseEventData& d) {
  Relay(onSelect, "OnSelect", d);
}
void GameEventHandles::OnDeselect(const BaseEventData& d) {
  Relay(onDeselect, "OnDeselect", d);
}
void GameEventHandles::OnBeginDrag(const PointerEventData& d) {
  Relay(onBeginDrag, "OnBeginDrag", d);
}
void GameEventHandles::OnDrag(const PointerEventData& d) {
  Relay(onDrag, "OnDrag", d);
}
void GameEventHandles::OnEndDrag(const PointerEventData& d) {
  Relay(onEndDrag, "OnEndDrag", d);
}

VUZ_REGISTER_COMPONENT(GameEventHandles, engine::Component) {
  c.Field("IsPressDown", &GameEventHandles::IsPressDown);
}

}  // namespace vuz

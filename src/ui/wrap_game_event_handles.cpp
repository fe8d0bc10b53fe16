// Script face of the pointer-event relays.
#include <memory>

#include "engine/ui/event_data.h"
#include "lua/class_builder.h"
#include "ui/game_event_handles.h"

namespace {
using engine::BaseEventData;
using engine::PointerEventData;
using vuz::GameEventHandles;

// Taking the relay as a template argument makes each one a separate plain function with nothing to
// capture. The relays need a reference, so an empty pointer is replaced by default-built event
// data.
template <void (GameEventHandles::*Relay)(const PointerEventData&)>
void CallPointer(GameEventHandles& g, const std::shared_ptr<PointerEventData>& d) {
  (g.*Relay)(d ? *d : PointerEventData{});
}
// Does the same for the two selection events. The member's parameter type must match exactly, so
// naming a pointer relay here does not compile.
template <void (GameEventHandles::*Relay)(const BaseEventData&)>
void CallBase(GameEventHandles& g, const std::shared_ptr<BaseEventData>& d) {
  (g.*Relay)(d ? *d : BaseEventData{});
}
}  // namespace

// The event methods go through the helpers because those take a shared pointer, the form in which
// Relay hands event data to scripts; a script can therefore pass an event it received on to
// another object's relay. The Add methods and the handle fields reach the same members.
VUZ_LUA_BINDING(GameEventHandles) {
  using G = GameEventHandles;
  // Scripts find members by these strings, so changing one breaks the scripts that use it while
  // the C++ still compiles.
  lua::Class<G>("GameEventHandles")
      .Base<engine::Component>()
      .Method("AddPointerClick", &G::AddPointerClick)
      .Method("AddPointerDown", &G::AddPointerDown)
      .Method("AddPointerUp", &G::AddPointerUp)
      .Method("AddPointerEnter", &G::AddPointerEnter)
      .Method("AddPointerExit", &G::AddPointerExit)
      .Method("AddOnSelect", &G::AddOnSelect)
      .Method("AddDeselect", &G::AddDeselect)
      .Method("AddBeginDrag", &G::AddBeginDrag)
      .Method("AddDrag", &G::AddDrag)
      .Method("AddEndDrag", &G::AddEndDrag)
      .Method("RemoveEvent", &G::RemoveEvent)
      .Method("OnPointerClick", CallPointer<&G::OnPointerClick>)
      .Method("OnPointerDown", CallPointer<&G::OnPointerDown>)
      .Method("OnPointerUp", CallPointer<&G::OnPointerUp>)
      .Method("OnPointerEnter", CallPointer<&G::OnPointerEnter>)
      .Method("OnPointerExit", CallPointer<&G::OnPointerExit>)
      .Method("OnSelect", CallBase<&G::OnSelect>)
      .Method("OnDeselect", CallBase<&G::OnDeselect>)
      .Method("OnBeginDrag", CallPointer<&G::OnBeginDrag>)
      .Method("OnDrag", CallPointer<&G::OnDrag>)
      .Method("OnEndDrag", CallPointer<&G::OnEndDrag>)
      .Field("IsPressDown", &G::IsPressDown)
      .Field("onPointerClick", &G::onPointerClick)
      .Field("onPointerDown", &G::onPointerDown)
      .Field("onPointerUp", &G::onPointerUp)
      .Field("onPointerEnter", &G::onPointerEnter)
      .Field("onPointerExit", &G::onPointerExit)
      .Field("onSelect", &G::onSelect)
      .Field("onDeselect", &G::onDeselect)
      .Field("onBeginDrag", &G::onBeginDrag)
      .Field("onDrag", &G::onDrag)
      .Field("onEndDrag", &G::onEndDrag);
}

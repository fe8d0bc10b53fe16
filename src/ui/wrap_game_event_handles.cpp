// Script face of the pointer-event relays.
#include <memory>

#include "engine/ui/event_data.h"
#include "lua/class_builder.h"
#include "ui/game_event_handles.h"

namespace {
using engine::BaseEventData;
using engine::PointerEventData;
using vuz::GameEventHandles;

template <void (GameEventHandles::*Relay)(const PointerEventData&)>
void CallPointer(GameEventHandles& g, const std::shared_ptr<PointerEventData>& d) {
  (g.*Relay)(d ? *d : PointerEventData{});
}
template <void (GameEventHandles::*Relay)(const BaseEventData&)>
void CallBase(GameEventHandles& g, const std::shared_ptr<BaseEventData>& d) {
  (g.*Relay)(d ? *d : BaseEventData{});
}
}  // namespace

VUZ_LUA_BINDING(GameEventHandles) {
  using G = GameEventHandles;
  lua::Class<G>("GameEventHandles")
      .Base<engine::Component>()
      .Method("AddPointerClick", &G::AddPointerClick)
      .Params({"func"})
      .Method("AddPointerDown", &G::AddPointerDown)
      .Params({"func"})
      .Method("AddPointerUp", &G::AddPointerUp)
      .Params({"func"})
      .Method("AddPointerEnter", &G::AddPointerEnter)
      .Params({"func"})
      .Method("AddPointerExit", &G::AddPointerExit)
      .Params({"func"})
      .Method("AddOnSelect", &G::AddOnSelect)
      .Params({"func"})
      .Method("AddDeselect", &G::AddDeselect)
      .Params({"func"})
      .Method("AddBeginDrag", &G::AddBeginDrag)
      .Params({"func"})
      .Method("AddDrag", &G::AddDrag)
      .Params({"func"})
      .Method("AddEndDrag", &G::AddEndDrag)
      .Params({"func"})
      .Method("RemoveEvent", &G::RemoveEvent)
      .Method("OnPointerClick", CallPointer<&G::OnPointerClick>)
      .Params({"eventData"})
      .Method("OnPointerDown", CallPointer<&G::OnPointerDown>)
      .Params({"eventData"})
      .Method("OnPointerUp", CallPointer<&G::OnPointerUp>)
      .Params({"eventData"})
      .Method("OnPointerEnter", CallPointer<&G::OnPointerEnter>)
      .Params({"eventData"})
      .Method("OnPointerExit", CallPointer<&G::OnPointerExit>)
      .Params({"eventData"})
      .Method("OnSelect", CallBase<&G::OnSelect>)
      .Params({"eventData"})
      .Method("OnDeselect", CallBase<&G::OnDeselect>)
      .Params({"eventData"})
      .Method("OnBeginDrag", CallPointer<&G::OnBeginDrag>)
      .Params({"eventData"})
      .Method("OnDrag", CallPointer<&G::OnDrag>)
      .Params({"eventData"})
      .Method("OnEndDrag", CallPointer<&G::OnEndDrag>)
      .Params({"eventData"})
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

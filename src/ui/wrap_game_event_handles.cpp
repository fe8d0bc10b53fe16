// Script face of the pointer-event relays.
#include <memory>

#include "engine/ui/event_data.h"
#include "lua/class_builder.h"
#include "ui/game_event_handles.h"

namespace {
using engine::BaseEventData;
using engine::PointerEventData;
using vuz::GameEventHandles;

// Adapts a relay that takes a const reference to the shared pointer a script call delivers. The
// relay is a template argument, so each use is a separate plain function with nothing captured. A
// null pointer becomes default-constructed data, so the relay has an object to refer to. Because
// one branch of the conditional is a temporary, the other is copied too: the relay reads a copy of
// `*d` that lives only until the call returns, so a handler that wants the data later needs its
// own copy.
template <void (GameEventHandles::*Relay)(const PointerEventData&)>
void CallPointer(GameEventHandles& g, const std::shared_ptr<PointerEventData>& d) {
  (g.*Relay)(d ? *d : PointerEventData{});
}
// The same adaptation for the two selection relays, whose parameter is the base type. The
// conditional copies into a plain BaseEventData, so an object of a derived type passed here
// arrives with its base part only.
template <void (GameEventHandles::*Relay)(const BaseEventData&)>
void CallBase(GameEventHandles& g, const std::shared_ptr<BaseEventData>& d) {
  (g.*Relay)(d ? *d : BaseEventData{});
}
}  // namespace

// The scripts see three sets of names, ten each: the Add methods that set a handler, the On
// methods that relay an event, and the fields that hold the handlers. A handler field and its
// relay differ only in the case of the first letter (`onDrag` holds the function, `OnDrag` calls
// it), which works because Lua names are case-sensitive.
VUZ_LUA_BINDING(GameEventHandles) {
  using G = GameEventHandles;
  // The quoted names are what scripts use, so renaming a C++ member leaves them as they are, while
  // changing a string breaks the scripts that call it. They are not fully regular: `AddOnSelect`
  // goes with `OnSelect`, but `AddDeselect` goes with `OnDeselect`. Each Params, Doc, TypeOf or
  // Returns belongs to the Method or Field just before it, so an entry has to be moved together
  // with its trailing lines. A new event needs its entry in all three sets, with CallPointer or
  // CallBase chosen by the relay's parameter type; the wrong one does not compile.
  lua::Class<G>("GameEventHandles")
      .Doc(
          "Relays ten pointer and selection events of its object to script handlers, one per "
          "event: each is called with a snapshot of the event data. Setting one replaces the "
          "previous one.")
      .Base<engine::Component>()
      .Method("AddPointerClick", &G::AddPointerClick)
      .Params({"func"})
      .Doc("Sets the click handler `func(eventData)`.")
      .TypeOf("func", "fun(eventData: PointerEventData)")
      .Method("AddPointerDown", &G::AddPointerDown)
      .Params({"func"})
      .Doc("Sets the press handler.")
      .TypeOf("func", "fun(eventData: PointerEventData)")
      .Method("AddPointerUp", &G::AddPointerUp)
      .Params({"func"})
      .Doc("Sets the release handler.")
      .TypeOf("func", "fun(eventData: PointerEventData)")
      .Method("AddPointerEnter", &G::AddPointerEnter)
      .Params({"func"})
      .Doc("Sets the handler for the pointer entering the object.")
      .TypeOf("func", "fun(eventData: PointerEventData)")
      .Method("AddPointerExit", &G::AddPointerExit)
      .Params({"func"})
      .Doc("Sets the handler for the pointer leaving the object.")
      .TypeOf("func", "fun(eventData: PointerEventData)")
      .Method("AddOnSelect", &G::AddOnSelect)
      .Params({"func"})
      .Doc("Sets the select handler `func(eventData)` (BaseEventData).")
      .TypeOf("func", "fun(eventData: BaseEventData)")
      .Method("AddDeselect", &G::AddDeselect)
      .Params({"func"})
      .Doc("Sets the deselect handler (BaseEventData).")
      .TypeOf("func", "fun(eventData: BaseEventData)")
      .Method("AddBeginDrag", &G::AddBeginDrag)
      .Params({"func"})
      .Doc("Sets the drag start handler.")
      .TypeOf("func", "fun(eventData: PointerEventData)")
      .Method("AddDrag", &G::AddDrag)
      .Params({"func"})
      .Doc("Sets the handler called on each drag movement.")
      .TypeOf("func", "fun(eventData: PointerEventData)")
      .Method("AddEndDrag", &G::AddEndDrag)
      .Params({"func"})
      .Doc("Sets the drag end handler.")
      .TypeOf("func", "fun(eventData: PointerEventData)")
      .Method("RemoveEvent", &G::RemoveEvent)
      .Doc("Clears every handler.")
      .Method("OnPointerClick", CallPointer<&G::OnPointerClick>)
      .Params({"eventData"})
      .Doc("Relays a click to the handler, as the event system does (nil: empty event data).")
      .Method("OnPointerDown", CallPointer<&G::OnPointerDown>)
      .Params({"eventData"})
      .Doc("Relays a press.")
      .Method("OnPointerUp", CallPointer<&G::OnPointerUp>)
      .Params({"eventData"})
      .Doc("Relays a release.")
      .Method("OnPointerEnter", CallPointer<&G::OnPointerEnter>)
      .Params({"eventData"})
      .Doc("Relays an enter.")
      .Method("OnPointerExit", CallPointer<&G::OnPointerExit>)
      .Params({"eventData"})
      .Doc("Relays an exit.")
      .Method("OnSelect", CallBase<&G::OnSelect>)
      .Params({"eventData"})
      .Doc("Relays a select.")
      .Method("OnDeselect", CallBase<&G::OnDeselect>)
      .Params({"eventData"})
      .Doc("Relays a deselect.")
      .Method("OnBeginDrag", CallPointer<&G::OnBeginDrag>)
      .Params({"eventData"})
      .Doc("Relays a drag start.")
      .Method("OnDrag", CallPointer<&G::OnDrag>)
      .Params({"eventData"})
      .Doc("Relays a drag movement.")
      .Method("OnEndDrag", CallPointer<&G::OnEndDrag>)
      .Params({"eventData"})
      .Doc("Relays a drag end.")
      .Field("IsPressDown", &G::IsPressDown)
      .Doc("True between a press and its release.")
      .Field("onPointerClick", &G::onPointerClick)
      .Doc("The click handler (nil when none).")
      .Returns("fun(eventData: PointerEventData)|nil")
      .Field("onPointerDown", &G::onPointerDown)
      .Doc("The press handler.")
      .Returns("fun(eventData: PointerEventData)|nil")
      .Field("onPointerUp", &G::onPointerUp)
      .Doc("The release handler.")
      .Returns("fun(eventData: PointerEventData)|nil")
      .Field("onPointerEnter", &G::onPointerEnter)
      .Doc("The enter handler.")
      .Returns("fun(eventData: PointerEventData)|nil")
      .Field("onPointerExit", &G::onPointerExit)
      .Doc("The exit handler.")
      .Returns("fun(eventData: PointerEventData)|nil")
      .Field("onSelect", &G::onSelect)
      .Doc("The select handler.")
      .Returns("fun(eventData: BaseEventData)|nil")
      .Field("onDeselect", &G::onDeselect)
      .Doc("The deselect handler.")
      .Returns("fun(eventData: BaseEventData)|nil")
      .Field("onBeginDrag", &G::onBeginDrag)
      .Doc("The drag start handler.")
      .Returns("fun(eventData: PointerEventData)|nil")
      .Field("onDrag", &G::onDrag)
      .Doc("The drag handler.")
      .Returns("fun(eventData: PointerEventData)|nil")
      .Field("onEndDrag", &G::onEndDrag)
      .Doc("The drag end handler.")
      .Returns("fun(eventData: PointerEventData)|nil");
}

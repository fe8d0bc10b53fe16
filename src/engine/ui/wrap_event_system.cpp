// Script face of the event system and of the event data handlers receive. Scripts get event
// data as a snapshot taken when the event was sent.
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_system.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

namespace {
using engine::BaseEventData;
using engine::PointerEventData;
using engine::SceneObject;
}  // namespace

// Registers the event system and the two event data classes. BaseEventData is set up before
// PointerEventData, which names it as its base and so takes selectedObject from it instead of
// binding it again.
VUZ_LUA_BINDING(EventSystem) {
  using engine::EventSystem;
  // The drag threshold is bound straight to its member. The selection is read-only as a property,
  // and scripts change it through SetSelectedGameObject, so a change goes through the engine call
  // that sends the events. The lambda fixes the script call at one argument, a pointer rather than
  // a reference because nil is a legal value here.
  lua::Class<EventSystem>("EventSystem")
      .Doc(
          "Turns pointer input into UI events (press, release, click, enter, leave, drag, drop, "
          "select) on the object under the pointer.")
      .Base<engine::Component>()
      .StaticReadOnly("current", &EventSystem::Current)
      .Doc("The event system of the scene; nil when none.")
      .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
      .Doc("Pixels a press must move before it counts as a drag.")
      .ReadOnly("currentSelectedGameObject", &EventSystem::CurrentSelectedGameObject)
      .Doc("The selected object; nil when none.")
      .Method("SetSelectedGameObject",
              [](EventSystem& e, SceneObject* go) { e.SetSelectedGameObject(go); })
      .Params({"selected"})
      .Doc("Selects `selected` (nil: none), sending deselect and select events.");

  // The data holds the object in a handle. Get turns it into a pointer when the script reads the
  // property, not when the event was sent.
  lua::Class<BaseEventData>("BaseEventData")
      .Doc("What a UI event handler receives.")
      .NoEq()
      .ReadOnly("selectedObject", [](BaseEventData& d) { return d.selectedObject.Get(); })
      .Doc("The selected object when the event happened.");

  // Each property is read-only and comes from a lambda that returns by value, so a script gets a
  // copy of the position or the click count, not a reference into the event data. pointerPress and
  // rawPointerPress differ when the object hit is not the one that handles the press: for a label
  // hit inside a button, the raw one is the label and pointerPress is the button.
  lua::Class<PointerEventData>("PointerEventData")
      .Doc("A pointer event (LuaUIEvent handlers receive it).")
      .Base<BaseEventData>()
      .NoEq()
      .ReadOnly("pointerId", [](PointerEventData& d) { return d.pointerId; })
      .Doc("Which pointer (a touch's finger id; the mouse is 0).")
      .ReadOnly("position", [](PointerEventData& d) { return d.position; })
      .Doc("Screen position in pixels.")
      .ReadOnly("delta", [](PointerEventData& d) { return d.delta; })
      .Doc("Movement in pixels since the previous frame.")
      .ReadOnly("pressPosition", [](PointerEventData& d) { return d.pressPosition; })
      .Doc("Where the press began.")
      .ReadOnly("pointerEnter", [](PointerEventData& d) { return d.pointerEnter.Get(); })
      .Doc("The object the pointer is over.")
      .ReadOnly("pointerPress", [](PointerEventData& d) { return d.pointerPress.Get(); })
      .Doc("The object that handles the press (e.g. the button).")
      .ReadOnly("rawPointerPress", [](PointerEventData& d) { return d.rawPointerPress.Get(); })
      .Doc("The object hit when the press began, whether or not it handles it.")
      .ReadOnly("pointerDrag", [](PointerEventData& d) { return d.pointerDrag.Get(); })
      .Doc("The object being dragged.")
      .ReadOnly("pressEventCamera", [](PointerEventData& d) { return d.pressEventCamera.Get(); })
      .Doc("The camera of the pressed canvas; nil for an overlay.")
      .ReadOnly("dragging", [](PointerEventData& d) { return d.dragging; })
      .Doc("Whether the press has become a drag.")
      .ReadOnly("eligibleForClick", [](PointerEventData& d) { return d.eligibleForClick; })
      .Doc("Whether a release now would be a click.")
      .ReadOnly("clickCount", [](PointerEventData& d) { return d.clickCount; })
      .Doc("Clicks in quick succession (2 for a double click).");
}

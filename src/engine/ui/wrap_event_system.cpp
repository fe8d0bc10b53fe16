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

VUZ_LUA_BINDING(EventSystem) {
  using engine::EventSystem;
  lua::Class<EventSystem>("EventSystem")
      .Base<engine::Component>()
      .StaticReadOnly("current", &EventSystem::Current)
      .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
      .ReadOnly("currentSelectedGameObject", &EventSystem::CurrentSelectedGameObject)
      .Method("SetSelectedGameObject",
              [](EventSystem& e, SceneObject* go) { e.SetSelectedGameObject(go); })
      .Params({"selected"});

  lua::Class<BaseEventData>("BaseEventData")
      .NoEq()
      .ReadOnly("selectedObject", [](BaseEventData& d) { return d.selectedObject.Get(); });

  lua::Class<PointerEventData>("PointerEventData")
      .Base<BaseEventData>()
      .NoEq()
      .ReadOnly("pointerId", [](PointerEventData& d) { return d.pointerId; })
      .ReadOnly("position", [](PointerEventData& d) { return d.position; })
      .ReadOnly("delta", [](PointerEventData& d) { return d.delta; })
      .ReadOnly("pressPosition", [](PointerEventData& d) { return d.pressPosition; })
      .ReadOnly("pointerEnter", [](PointerEventData& d) { return d.pointerEnter.Get(); })
      .ReadOnly("pointerPress", [](PointerEventData& d) { return d.pointerPress.Get(); })
      .ReadOnly("rawPointerPress", [](PointerEventData& d) { return d.rawPointerPress.Get(); })
      .ReadOnly("pointerDrag", [](PointerEventData& d) { return d.pointerDrag.Get(); })
      .ReadOnly("pressEventCamera", [](PointerEventData& d) { return d.pressEventCamera.Get(); })
      .ReadOnly("dragging", [](PointerEventData& d) { return d.dragging; })
      .ReadOnly("eligibleForClick", [](PointerEventData& d) { return d.eligibleForClick; })
      .ReadOnly("clickCount", [](PointerEventData& d) { return d.clickCount; });
}

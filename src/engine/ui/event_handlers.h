#pragma once
// The handler interfaces of the pointer event system. A component receives an event by
// implementing its interface; every such component on the target object gets it.
#include "engine/math/vec.h"
#include "engine/ui/event_data.h"

namespace engine {

class Camera;

struct IEventSystemHandler {
  virtual ~IEventSystemHandler() = default;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
  virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
  virtual void OnPointerExit(const PointerEventData& data) = 0;
};
struct ISelectHandler : virtual IEventSystemHandler {
  virtual void OnSelect(const BaseEventData& data) = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
  virtual void OnDeselect(const BaseEventData& data) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
  virtual void OnDrag(const PointerEventData& data) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};
struct IDropHandler : virtual IEventSystemHandler {
  virtual void OnDrop(const PointerEventData& data) = 0;
};

// Asked by the raycast whether a point that lies inside an element really hits it. Checked
// on the hit graphic's object and on its ancestors.
struct IRaycastFilter {
  virtual ~IRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vec2 screenPoint, Camera* eventCamera) = 0;
};

}  // namespace engine

#pragma once
// What an event handler is told. Basic data goes with select and deselect; pointer data with
// every pointer event. Positions are screen pixels from the bottom-left corner.
#include "engine/core/scene_object.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec.h"
#include "engine/render/camera.h"

namespace engine {

struct BaseEventData {
  WeakRef<SceneObject> selectedObject;
};

struct RaycastResult {
  WeakRef<SceneObject> gameObject;
  int depth = 0;  // position in drawing order of the hit graphic
  Vec2 screenPosition;
  WeakRef<Camera> camera;  // the camera of the hit graphic's canvas (none: overlay)
  explicit operator bool() const { return bool(gameObject); }
};

struct PointerEventData : BaseEventData {
  int pointerId = 0;
  Vec2 position;
  Vec2 delta;
  Vec2 pressPosition;
  WeakRef<SceneObject> pointerEnter;     // the object under the pointer
  WeakRef<SceneObject> pointerPress;     // the object that took the press
  WeakRef<SceneObject> rawPointerPress;  // the object under the pointer at the press
  WeakRef<SceneObject> pointerDrag;      // the object that takes the drag
  WeakRef<Camera> pressEventCamera;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  bool eligibleForClick = false;
  bool dragging = false;
  int clickCount = 0;
  float clickTime = 0;
};

}  // namespace engine

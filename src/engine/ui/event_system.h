#pragma once
// The pointer event system: the current selection, raycasts over the UI, and the input
// module it drives once per frame in the input phase. With several event systems the
// current one is the first enabled; the others stay idle (a warning says so).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/ui/event_data.h"

namespace engine {

class SceneObject;
struct DrawItem;

class EventSystem : public Component {
 public:
  static EventSystem* Current();

  void OnEnable() override;
  void OnDisable() override;

  int pixelDragThreshold = 10;

  SceneObject* CurrentSelectedGameObject() const { return selected_.Get(); }
  // Deselect goes to the old selection before select goes to the new one.
  void SetSelectedGameObject(SceneObject* go, const BaseEventData& data);
  void SetSelectedGameObject(SceneObject* go) { SetSelectedGameObject(go, BaseEventData{}); }

  // The graphics under a screen point, topmost first.
  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
  // The topmost only.
  RaycastResult Raycast(Vec2 screenPoint);

 private:
  static void Tick();
  WeakRef<SceneObject> selected_;
  bool selecting_ = false;
};

}  // namespace engine

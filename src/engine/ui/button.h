#pragma once
// A clickable UI element. It keeps two kinds of listeners apart: the ones wired in the scene
// file (persistent calls, such as switching a panel off) and the ones added at run time.
// Removing all listeners removes the run-time ones only. A pointer click runs the persistent
// calls first, then the run-time listeners.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/ui/click_event.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class SceneObject;

// One call wired in a scene file: `call` on `target` with `value`. Known calls: "SetActive".
struct PersistentCall {
  WeakRef<SceneObject> target;
  std::string call;
  bool value = false;
};

class Button : public Component, public IPointerClickHandler {
 public:
  // The run-time listeners.
  ClickEvent& OnClick() { return onClick_; }
  // A click as the pointer system delivers it: nothing while disabled or inactive.
  void Click();
  void OnPointerClick(const PointerEventData& data) override;

  bool interactable = true;
  std::vector<PersistentCall> persistentCalls;

 private:
  ClickEvent onClick_;
};

}  // namespace engine

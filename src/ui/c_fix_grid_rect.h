#pragma once
// Snaps a horizontally scrolling list to whole items when a drag on it ends (also called by
// the card drag handler when it forwards the end of a scroll). The content always snaps to a
// position at or left of its start; a list pulled past an end is left to bounce back.
#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class SceneObject;
class ScrollRect;
class UiTransform;
}  // namespace engine

namespace vuz {

class CFixGridRect : public engine::Component, public engine::IEndDragHandler {
 public:
  void Start() override;
  void OnEndDrag(const engine::PointerEventData& data) override;
  // The snap target for a content ending its drag at `x` (truncating division, exactly half
  // an item goes to the smaller distance); `x` itself when itemWidth is not above 0.
  static float SnapTarget(float x, float itemWidth);

  engine::WeakRef<engine::SceneObject> content;
  engine::WeakRef<engine::ScrollRect> scorllRect;
  float itemWidth = 0;
  engine::WeakRef<engine::UiTransform> contentRectTf;
  float formalPosX = 0;
  float currentPosX = 0;
  float halfItemLength = 0;

 private:
  bool missingLogged_ = false;  // a missing scene reference is reported once
};

}  // namespace vuz

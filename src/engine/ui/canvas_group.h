#pragma once
// Fades and blocks a UI subtree as one: alpha multiplies into the graphics below, and a group
// that does not block raycasts lets pointer hits through its whole subtree.
#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace engine

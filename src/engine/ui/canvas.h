#pragma once
// The root of a UI tree; its rectangle follows the screen.
#include "engine/core/component.h"

namespace engine {

class Canvas : public Component {
 public:
  void Awake() override;
  int sortingOrder = 0;
};

}  // namespace engine

#pragma once
// Lays the active children of its object out in a row, left to right from the left edge of
// its rectangle, each keeping its own width; with fitWidth the rectangle grows to the row.
#include "engine/core/component.h"

namespace engine {

class HorizontalLayoutGroup : public Component {
 public:
  float spacing = 0;
  float paddingLeft = 0;
  float paddingRight = 0;
  bool fitWidth = true;

  // Runs every late frame; callable to lay out at once.
  void Layout();
  void LateUpdate() override { Layout(); }
};

}  // namespace engine

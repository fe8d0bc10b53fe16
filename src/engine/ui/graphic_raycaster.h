#pragma once
// Lets the pointer hit the graphics of its canvas (the canvas on its object and the canvases
// drawn with it). Without one, a canvas's graphics take no pointer events.
#include "engine/core/component.h"

namespace engine {

class GraphicRaycaster : public Component {
 public:
  bool ignoreReversedGraphics = true;
};

// The least a scene needs to offer pointer hits on 3D objects; in this 2D engine it finds
// nothing. Adding it adds no other component.
class PhysicsRaycaster : public Component {};

}  // namespace engine

#pragma once
// A camera: what part of the scene is drawn. Orthographic, as the 2D game uses it.
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 960;
  int depth = 0;
  Color backgroundColor{0, 0, 0, 1};
};

}  // namespace engine

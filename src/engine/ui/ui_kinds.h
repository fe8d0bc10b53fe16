#pragma once
// Fast answers to "is this component a graphic / a canvas?" for the per-frame walks over
// the UI: the answer is worked out once per registered class and remembered, since a
// dynamic_cast per component per walk costs more than the rest of the walk.
#include "engine/core/component.h"

namespace engine {

class Canvas;
class Graphic;

class UiKinds {
 public:
  static Graphic* AsGraphic(Component* c);
  static Canvas* AsCanvas(Component* c);
  // The first canvas component of `go`, or nullptr.
  static Canvas* CanvasOf(const SceneObject& go);
};

}  // namespace engine

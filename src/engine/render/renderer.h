#pragma once
// A drawn scene object outside the UI (sprites, particles, trails): the material it shares
// with others and its sorting order among renderers.
#include "engine/assets/material.h"
#include "engine/core/component.h"
#include "engine/core/weak_ref.h"

namespace engine {

class Renderer : public Component {
 public:
  WeakRef<Material> sharedMaterial;
  int sortingOrder = 0;
  int sortingLayerID = 0;
};

}  // namespace engine

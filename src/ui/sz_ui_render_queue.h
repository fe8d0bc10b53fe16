#pragma once
// Forces the render queue of its renderer's shared material (so every user of that material
// draws in that queue), at start and every frame, or once with runOnlyOnce.
#include "engine/core/component.h"

namespace vuz {

class SZUIRenderQueue : public engine::Component {
 public:
  void Start() override { Apply(); }
  void Update() override { Apply(); }
  void Apply();

  int renderQueue = 3000;
  bool runOnlyOnce = false;
};

}  // namespace vuz

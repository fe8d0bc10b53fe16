#pragma once
// A waiting spinner: turns its object about the z axis by UpdateAngle degrees every frame
// while it is active.
#include "engine/core/component.h"

namespace vuz {

class Wait : public engine::Component {
 public:
  void Start() override { NowAngle = 0; }
  void Update() override;

  float UpdateAngle = 1;
  float NowAngle = 0;  // kept within [0, 360) so that small steps never stop counting
};

}  // namespace vuz

#pragma once
// Set-up component: when it starts, its scene object gets a 3D physics raycaster, an event
// system and a standalone input module, each only if missing there.
#include "engine/core/component.h"

namespace vuz {

class EventUtil : public engine::Component {
 public:
  void Start() override;
};

}  // namespace vuz

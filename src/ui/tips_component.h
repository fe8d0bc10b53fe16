#pragma once
// Stretches its rectangle over the whole screen when it starts (the tips layer).
#include "engine/core/component.h"

namespace vuz {

class TipsComponent : public engine::Component {
 public:
  void Start() override;
};

}  // namespace vuz

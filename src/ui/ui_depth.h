#pragma once
// Fixes a sorting order at start: of a canvas on its object (added if missing, overriding
// the parent's sorting), or of every renderer on its object and its active descendants.
#include "engine/core/component.h"

namespace vuz {

class UIDepth : public engine::Component {
 public:
  void Start() override;

  int order = 0;
  bool isUI = true;
};

}  // namespace vuz

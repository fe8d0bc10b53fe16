#pragma once
// The warning line: shown exactly while its scene object is active.
#include "engine/core/component.h"

namespace vuz {

class CordonComp : public engine::Component {
 public:
  void SetShow(bool isShow);
};

}  // namespace vuz

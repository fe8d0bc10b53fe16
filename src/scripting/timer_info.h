#pragma once
// One entry of the timer manager: its target, its tick count and its stop and delete marks.
#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/core/weak_ref.h"

namespace vuz {

class TimerInfo {
 public:
  // `target` should implement ITimerBehaviour; a tick fails at an entry whose target does not.
  TimerInfo(std::string className, engine::Object* target)
      : target(target), className(std::move(className)) {}

  int64_t tick = 0;
  bool stop = false;
  bool delete_ = false;  // "delete" in scripts
  engine::WeakRef<engine::Object> target;
  std::string className;  // a label only
};

}  // namespace vuz

#pragma once
// A routine made but not started, for callers that hand a routine on (a script receives one
// from a host method and starts it on a component). Starting takes the routine out, so it
// runs at most once.
#include <utility>

#include "engine/routine/routine.h"

namespace engine {

struct PendingRoutine {
  explicit PendingRoutine(Routine r) : routine(std::move(r)) {}
  Routine routine;
};

}  // namespace engine

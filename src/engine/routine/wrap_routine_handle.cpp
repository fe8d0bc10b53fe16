// Script face of routine handles: scripts keep them to stop a routine later.
#include "engine/routine/routine.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(RoutineHandle) {
  lua::Class<engine::RoutineHandle>("RoutineHandle")
      .Doc("A started host routine.")
      .ReadOnly("isValid", [](engine::RoutineHandle& h) { return bool(h); })
      .Doc("Whether the routine still runs.");
}

// Script face of a routine that is not started yet: scripts start it with
// component:StartRoutine(routine).
#include "engine/routine/pending_routine.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(PendingRoutine) {
  lua::Class<engine::PendingRoutine>("Routine")
      .ReadOnly("started", [](engine::PendingRoutine& r) { return !r.routine.Valid(); })
      .Doc("Whether Component:StartRoutine has started it (a routine starts once).");
  lua::Class<engine::PendingRoutine>("Routine").Doc(
      "A host routine a method returned, not yet running: start it with "
      "`component:StartRoutine(routine)`.");
}

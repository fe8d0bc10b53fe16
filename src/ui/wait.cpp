/*
 * Advances a stored angle each frame and sets it as the whole rotation, so any x or y turn is
 * overwritten.
 */
#include "ui/wait.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

namespace vuz {

void Wait::Update() {
  NowAngle = std::fmod(NowAngle + UpdateAngle, 360.f);
  // std::fmod keeps the sign of its first argument: a step of -30 from 0 gives -30, which becomes
  // 330.
  if (NowAngle < 0) NowAngle += 360.f;
  GetTransform().SetRotation(engine::Quat::Euler({0, 0, NowAngle}));
}

VUZ_REGISTER_COMPONENT(Wait, engine::Component) {
  c.Field("UpdateAngle", &Wait::UpdateAngle);
}

}  // namespace vuz

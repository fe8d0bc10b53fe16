#pragma once
// The one conversion between scene (UI) units and the physics library's metres. Positions,
// sizes, velocities and forces are in scene units at the engine's interface.
#include <box2d/b2_math.h>

#include <cmath>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine::physics {

inline constexpr float kUnitsPerMetre = 100;

inline b2Vec2 ToMetres(Vec2 v) {
  return {v.x / kUnitsPerMetre, v.y / kUnitsPerMetre};
}
inline Vec2 ToUnits(b2Vec2 v) {
  return {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre};
}
// The turn about z of a rotation, in radians.
inline float AngleOf(Quat q) {
  return 2 * std::atan2(q.z, q.w);
}
inline Quat RotationOf(float radians) {
  return {0, 0, std::sin(radians / 2), std::cos(radians / 2)};
}

}  // namespace engine::physics

#pragma once
// The one conversion between scene (UI) units and the physics library's metres. Positions,
// sizes, velocities and forces are in scene units at the engine's interface.
#include <box2d/b2_math.h>

#include <cmath>
#include <stdexcept>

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
// Shape sizes and offsets as Box2D gets them, whatever the scene holds (a NaN scale, an
// endless size): Box2D asserts on a degenerate shape and the process ends. A length is kept
// within [kMinShapeMetres, kMaxShapeMetres] (NaN counts as the minimum), an offset within
// +-kMaxShapeMetres (NaN counts as 0).
inline constexpr float kMinShapeMetres = 0.001f;
inline constexpr float kMaxShapeMetres = 10000;
inline float ShapeLength(float metres) {
  if (!(metres >= kMinShapeMetres)) return kMinShapeMetres;
  return metres > kMaxShapeMetres ? kMaxShapeMetres : metres;
}
inline b2Vec2 ShapeOffset(Vec2 units) {
  auto one = [](float u) {
    float m = u / kUnitsPerMetre;
    if (std::isnan(m)) return 0.0f;
    return m < -kMaxShapeMetres ? -kMaxShapeMetres : m > kMaxShapeMetres ? kMaxShapeMetres : m;
  };
  return {one(units.x), one(units.y)};
}
// Values handed to a body: Box2D asserts on non-finite ones, so they are refused.
inline void RequireFinite(float v) {
  if (!std::isfinite(v)) throw std::invalid_argument("expected a finite number");
}
inline void RequireFinite(Vec2 v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y))
    throw std::invalid_argument("expected finite numbers (no NaN or infinity)");
}
// The turn about z of a rotation, in radians.
inline float AngleOf(Quat q) {
  return 2 * std::atan2(q.z, q.w);
}
inline Quat RotationOf(float radians) {
  return {0, 0, std::sin(radians / 2), std::cos(radians / 2)};
}

}  // namespace engine::physics

/*
 * Turns a circle collider's radius and offset, scaled by its object, into a Box2D circle in
 * metres.
 */
#include "engine/physics/circle_collider_2d.h"

#include <box2d/b2_circle_shape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/physics/physics_units.h"

namespace engine {

void CircleCollider2D::BuildShape(Vec2 scale, ShapeSink& sink) const {
  b2CircleShape c;
  // A circle cannot become an ellipse, so one factor serves both axes: scale (2, -3) gives 3, and
  // radius 50 becomes 1.5 metres.
  float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
  c.m_radius = physics::ShapeLength(radius * s / physics::kUnitsPerMetre);
  c.m_p = physics::ShapeOffset({offset.x * scale.x, offset.y * scale.y});
  sink.Add(c);
}

VUZ_REGISTER_COMPONENT(CircleCollider2D, Collider2D) {
  c.Field("radius", &CircleCollider2D::radius);
}

}  // namespace engine

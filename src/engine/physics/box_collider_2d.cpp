/*
 * Turns a box collider's size and offset, scaled by its object, into a Box2D polygon in metres.
 */
#include "engine/physics/box_collider_2d.h"

#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/physics/physics_units.h"

namespace engine {

void BoxCollider2D::BuildShape(Vec2 scale, ShapeSink& sink) const {
  b2PolygonShape box;
  // SetAsBox takes half extents, and fabs drops the sign of a mirrored scale: size 100 at scale -2
  // gives 200 / 2 / 100 = 1 metre.
  float hx = physics::ShapeLength(std::fabs(size.x * scale.x) / 2 / physics::kUnitsPerMetre);
  float hy = physics::ShapeLength(std::fabs(size.y * scale.y) / 2 / physics::kUnitsPerMetre);
  box.SetAsBox(hx, hy, physics::ShapeOffset({offset.x * scale.x, offset.y * scale.y}), 0);
  sink.Add(box);
}

VUZ_REGISTER_COMPONENT(BoxCollider2D, Collider2D) {
  c.Field("size", &BoxCollider2D::size);
}

}  // namespace engine

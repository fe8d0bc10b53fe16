// Script face of collider shapes: a change rebuilds the shape at once, so the next physics
// step already uses it.
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

// Binds only the properties whose change needs a new shape; friction and bounciness, which can be
// set on a live fixture, are bound to the same Collider2D class in the Physics2D binding.
VUZ_LUA_BINDING(ColliderShapes) {
  using engine::BoxCollider2D;
  using engine::CircleCollider2D;
  using engine::Collider2D;
  lua::Class<Collider2D>("Collider2D")
      .Property(
          "isTrigger", [](Collider2D& c) { return c.isTrigger; },
          [](Collider2D& c, bool v) {
            // The field is written before Refresh(), which takes no arguments and so can learn the
            // new value only from the collider itself; in the other order the shape would be
            // rebuilt from the old value.
            c.isTrigger = v;
            c.Refresh();
          })
      .Doc(
          "A trigger reports contacts but does not push; the change counts from the next physics "
          "step.")
      .Property(
          "offset", [](Collider2D& c) { return c.offset; },
          [](Collider2D& c, lua::Finite<engine::Vec2> v) {
            c.offset = v;
            c.Refresh();
          })
      .Doc("The shape's centre relative to the object, in world units; counts from the next step.");
  lua::Class<BoxCollider2D>("BoxCollider2D")
      .Property(
          "size", [](BoxCollider2D& c) { return c.size; },
          [](BoxCollider2D& c, lua::Finite<engine::Vec2> v) {
            // Size goes through the same two steps as offset: store, then rebuild.
            c.size = v;
            c.Refresh();
          })
      .Doc("Width and height of the box in world units; counts from the next step.");
  lua::Class<CircleCollider2D>("CircleCollider2D")
      .Property(
          "radius", [](CircleCollider2D& c) { return c.radius; },
          [](CircleCollider2D& c, lua::Finite<float> v) {
            c.radius = v;
            c.Refresh();
          })
      .Doc("Radius of the circle in world units; counts from the next step.");
}

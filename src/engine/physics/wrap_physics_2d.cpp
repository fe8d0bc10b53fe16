// Script face of 2D rigid bodies and colliders.
#include <box2d/b2_fixture.h>

#include <optional>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "lua/class_builder.h"
#include "lua/lua_error.h"
#include "lua/math_converters.h"

namespace {

using engine::BodyType2D;
using engine::Collider2D;
using engine::ForceMode2D;
using engine::Rigidbody2D;

// Turns a script's number into a BodyType2D. The range test comes before the cast because a
// static_cast of 3 would compile and yield a value that names no enumerator. The bounds 0 and 2
// follow the enum in rigidbody_2d.h and the RigidbodyType2D constants below, so a new body type
// has to be added in all three places.
BodyType2D CheckBodyType(int v) {
  if (v < 0 || v > 2) throw lua::ConversionError("Rigidbody2D.bodyType: expected 0, 1 or 2");
  return static_cast<BodyType2D>(v);
}

// A missing or nil mode becomes 0, which is ForceMode2D::Force; 1 is Impulse, and 2 or -1 throws.
// As the call sits in AddForce's argument list, a bad mode throws before any force is applied.
ForceMode2D CheckMode(std::optional<int> v) {
  int m = v.value_or(0);
  if (m != 0 && m != 1) throw lua::ConversionError("Rigidbody2D.AddForce: expected mode 0 or 1");
  return static_cast<ForceMode2D>(m);
}

}  // namespace

VUZ_LUA_BINDING(Physics2D) {
  // drag and gravityScale have no getter method, so a lambda reads the field, while writes go
  // through the setters, which apply at once. Writing the fields directly would change only what
  // is read when a body is made.
  lua::Class<Rigidbody2D>("Rigidbody2D")
      .Doc(
          "A 2D physics body (Box2D) that moves its object. Units are world units (the UI scale "
          "is converted to metres in one place), seconds and degrees.")
      .Base<engine::Component>()
      .Property("velocity", &Rigidbody2D::Velocity, &Rigidbody2D::SetVelocity)
      .Doc("Linear velocity in world units per second.")
      .Property("angularVelocity", &Rigidbody2D::AngularVelocity, &Rigidbody2D::SetAngularVelocity)
      .Doc("Turning speed in degrees per second.")
      .Property("mass", &Rigidbody2D::Mass, &Rigidbody2D::SetMass)
      .Doc("Mass in kilograms.")
      .Property(
          "drag", [](Rigidbody2D& r) { return r.drag; }, &Rigidbody2D::SetDrag)
      .Doc("Linear damping: how fast the body slows by itself.")
      .Property(
          "gravityScale", [](Rigidbody2D& r) { return r.gravityScale; },
          &Rigidbody2D::SetGravityScale)
      .Doc("How strongly Physics2D.gravity pulls this body (0: not at all).")
      .Property(
          "bodyType", [](Rigidbody2D& r) { return int(r.GetBodyType()); },
          [](Rigidbody2D& r, int t) { r.SetBodyType(CheckBodyType(t)); })
      .Doc(
          "A RigidbodyType2D value (0 Dynamic, 1 Kinematic, 2 Static); another value raises an "
          "error.")
      .Returns("RigidbodyType2D|integer")
      .Method("AddForce", [](Rigidbody2D& r, engine::Vec2 f,
                             std::optional<int> mode) { r.AddForce(f, CheckMode(mode)); })
      .Params({"force", "mode"})
      .Doc(
          "Pushes the body: mode ForceMode2D.Force (0, default) over the next step, Impulse (1) "
          "at once. Another mode raises an error.")
      .TypeOf("mode", "ForceMode2D|integer|nil")
      .Method("MovePosition", &Rigidbody2D::MovePosition)
      .Params({"position"})
      .Doc("Moves a kinematic body to world `position` during the next physics step.");

  lua::Class<Collider2D>("Collider2D")
      .Doc(
          "Base of the 2D shapes; contacts reach the object's components after each physics step "
          "(OnCollisionEnter2D, OnTriggerEnter2D).")
      .Base<engine::Component>()
      // Set on the live shape too, so a change counts from the next step.
      .Property(
          "friction", [](Collider2D& c) { return c.friction; },
          [](Collider2D& c, float v) {
            c.friction = v;
            // Fixture() can be null, and then only the field keeps the value. Box2D can change
            // friction on an existing fixture, so no Refresh() is needed as it is for size or
            // offset.
            if (b2Fixture* f = c.Fixture()) f->SetFriction(v);
          })
      .Doc("Surface friction (0 slides freely); counts from the next step.")
      .Property(
          "bounciness", [](Collider2D& c) { return c.bounciness; },
          [](Collider2D& c, float v) {
            c.bounciness = v;
            // Box2D calls bounciness restitution; the field and the live fixture are set together,
            // as for friction.
            if (b2Fixture* f = c.Fixture()) f->SetRestitution(v);
          })
      .Doc("Restitution from 0 (no bounce) to 1; counts from the next step.")
      .ReadOnly("attachedRigidbody", &Collider2D::AttachedRigidbody)
      .Doc("The body this shape belongs to (on this object or a parent); nil when none.");
  // Only the description and the base class are given here; radius and size are bound under the
  // same class names in the ColliderShapes binding.
  lua::Class<engine::CircleCollider2D>("CircleCollider2D")
      .Doc("A circle shape.")
      .Base<Collider2D>();
  lua::Class<engine::BoxCollider2D>("BoxCollider2D").Doc("A box shape.").Base<Collider2D>();

  // Plain numbers that must match ForceMode2D and the values CheckMode lets through.
  lua::StaticClass("ForceMode2D")
      .Doc("How Rigidbody2D:AddForce applies a force.")
      .Constant("Force", 0)
      .Constant("Impulse", 1);
  lua::StaticClass("RigidbodyType2D")
      .Doc("Values of Rigidbody2D.bodyType.")
      .Constant("Dynamic", 0)
      .Constant("Kinematic", 1)
      .Constant("Static", 2);
}

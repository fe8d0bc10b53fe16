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

BodyType2D CheckBodyType(int v) {
  if (v < 0 || v > 2) throw lua::ConversionError("Rigidbody2D.bodyType: expected 0, 1 or 2");
  return static_cast<BodyType2D>(v);
}

ForceMode2D CheckMode(std::optional<int> v) {
  int m = v.value_or(0);
  if (m != 0 && m != 1) throw lua::ConversionError("Rigidbody2D.AddForce: expected mode 0 or 1");
  return static_cast<ForceMode2D>(m);
}

}  // namespace

VUZ_LUA_BINDING(Physics2D) {
  lua::Class<Rigidbody2D>("Rigidbody2D")
      .Base<engine::Component>()
      .Property("velocity", &Rigidbody2D::Velocity, &Rigidbody2D::SetVelocity)
      .Property("angularVelocity", &Rigidbody2D::AngularVelocity, &Rigidbody2D::SetAngularVelocity)
      .Property("mass", &Rigidbody2D::Mass, &Rigidbody2D::SetMass)
      .Property(
          "drag", [](Rigidbody2D& r) { return r.drag; }, &Rigidbody2D::SetDrag)
      .Property(
          "gravityScale", [](Rigidbody2D& r) { return r.gravityScale; },
          &Rigidbody2D::SetGravityScale)
      .Property(
          "bodyType", [](Rigidbody2D& r) { return int(r.GetBodyType()); },
          [](Rigidbody2D& r, int t) { r.SetBodyType(CheckBodyType(t)); })
      .Method("AddForce", [](Rigidbody2D& r, engine::Vec2 f,
                             std::optional<int> mode) { r.AddForce(f, CheckMode(mode)); })
      .Params({"force", "mode"})
      .Method("MovePosition", &Rigidbody2D::MovePosition)
      .Params({"position"});

  lua::Class<Collider2D>("Collider2D")
      .Base<engine::Component>()
      // Set on the live shape too, so a change counts from the next step.
      .Property(
          "friction", [](Collider2D& c) { return c.friction; },
          [](Collider2D& c, float v) {
            c.friction = v;
            if (b2Fixture* f = c.Fixture()) f->SetFriction(v);
          })
      .Property(
          "bounciness", [](Collider2D& c) { return c.bounciness; },
          [](Collider2D& c, float v) {
            c.bounciness = v;
            if (b2Fixture* f = c.Fixture()) f->SetRestitution(v);
          })
      .ReadOnly("attachedRigidbody", &Collider2D::AttachedRigidbody);
  lua::Class<engine::CircleCollider2D>("CircleCollider2D").Base<Collider2D>();
  lua::Class<engine::BoxCollider2D>("BoxCollider2D").Base<Collider2D>();

  lua::StaticClass("ForceMode2D").Constant("Force", 0).Constant("Impulse", 1);
  lua::StaticClass("RigidbodyType2D")
      .Constant("Dynamic", 0)
      .Constant("Kinematic", 1)
      .Constant("Static", 2);
}

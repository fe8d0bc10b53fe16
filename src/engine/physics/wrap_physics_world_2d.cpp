// Script face of the 2D physics world, known to scripts as Physics2D.
#include "engine/physics/physics_world_2d.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

VUZ_LUA_BINDING(Physics2D) {
  using engine::PhysicsWorld2D;
  lua::StaticClass("Physics2D")
      .StaticProperty(
          "gravity", [] { return PhysicsWorld2D::Current().Gravity(); },
          [](engine::Vec2 g) { PhysicsWorld2D::Current().SetGravity(g); });
}

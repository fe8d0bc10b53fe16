// Script face of the 2D physics world, known to scripts as Physics2D.
#include <optional>

#include "engine/physics/physics_world_2d.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

VUZ_LUA_BINDING(Physics2DWorld) {
  using engine::PhysicsWorld2D;
  // Each function asks for PhysicsWorld2D::Current() when it is called and no reference is kept
  // between calls, so a script that holds on to Physics2D acts on whichever world is current at
  // that moment.
  lua::StaticClass("Physics2D")
      .Doc("The 2D physics world of the current scene.")
      .StaticProperty(
          "gravity", [] { return PhysicsWorld2D::Current().Gravity(); },
          [](engine::Vec2 g) { PhysicsWorld2D::Current().SetGravity(g); })
      .Doc("World gravity in world units per second squared.")
      .Static("IgnoreLayerCollision",
              [](int a, int b, std::optional<bool> ignore) {
                // IgnoreLayerCollision(3, 5) and (3, 5, nil) both pass true, and (3, 5, false)
                // passes false, which lets the layers collide again.
                PhysicsWorld2D::Current().IgnoreLayerCollision(a, b, ignore.value_or(true));
              })
      .Params({"layer1", "layer2", "ignore"})
      .Doc(
          "Makes objects of layers layer1 and layer2 pass through each other (ignore=false: "
          "collide again). ignore defaults to true.")
      .Static("GetIgnoreLayerCollision",
              [](int a, int b) { return PhysicsWorld2D::Current().GetIgnoreLayerCollision(a, b); })
      .Params({"layer1", "layer2"})
      .Doc("Whether layers layer1 and layer2 pass through each other.");
}

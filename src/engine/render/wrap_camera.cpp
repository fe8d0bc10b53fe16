// Script face of cameras.
#include "engine/render/camera.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

// Aspect is bound as a getter without a setter, so scripts can change orthographicSize and depth
// directly but can't assign the aspect.
VUZ_LUA_BINDING(Camera) {
  lua::Class<engine::Camera>("Camera")
      .Base<engine::Component>()
      .Field("orthographicSize", &engine::Camera::orthographicSize)
      .Field("depth", &engine::Camera::depth)
      .ReadOnly("aspect", &engine::Camera::Aspect)
      .Method("WorldToViewportPoint", &engine::Camera::WorldToViewportPoint)
      .Method("ViewportToWorldPoint", &engine::Camera::ViewportToWorldPoint);
}

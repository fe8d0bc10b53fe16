// Script face of cameras.
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

VUZ_LUA_BINDING(Camera) {
  lua::Class<engine::Camera>("Camera")
      .Base<engine::Component>()
      .StaticReadOnly("main", &engine::Camera::Main)
      .Field("orthographicSize", &engine::Camera::orthographicSize)
      .Field("depth", &engine::Camera::depth)
      .Field("backgroundColor", &engine::Camera::backgroundColor)
      .ReadOnly("aspect", &engine::Camera::Aspect)
      .ReadOnly("pixelWidth", [](engine::Camera&) { return engine::Screen::Width(); })
      .ReadOnly("pixelHeight", [](engine::Camera&) { return engine::Screen::Height(); })
      .Method("WorldToViewportPoint", &engine::Camera::WorldToViewportPoint)
      .Params({"position"})
      .Method("ViewportToWorldPoint", &engine::Camera::ViewportToWorldPoint)
      .Params({"position"})
      .Method("WorldToScreenPoint", &engine::Camera::WorldToScreenPoint)
      .Params({"position"})
      .Method("ScreenToWorldPoint", &engine::Camera::ScreenToWorldPoint)
      .Params({"position"})
      .Method("ViewportToScreenPoint", &engine::Camera::ViewportToScreenPoint)
      .Params({"position"})
      .Method("ScreenToViewportPoint", &engine::Camera::ScreenToViewportPoint)
      .Params({"position"});
}

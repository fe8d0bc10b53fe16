// Script face of cameras.
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

// Registers the camera component with Lua, so scripts can find a camera, set how it draws and
// convert points between world, viewport and screen space. It is one builder chain: an entry is
// added first, and the Params and Doc calls after it describe that entry, so they have to move
// together. The quoted names are what scripts write, so changing one breaks the scripts that use
// it, whatever the C++ member is called.
VUZ_LUA_BINDING(Camera) {
  // The six conversions form three pairs of opposite directions; at a screen width of 1080,
  // viewport x 0.5 matches pixel x 540. The pixelWidth and pixelHeight lambdas ignore their camera
  // and ask Screen, so every camera reports the same size.
  lua::Class<engine::Camera>("Camera")
      .Doc("An orthographic camera that draws the world objects; UI canvases draw over it.")
      .Base<engine::Component>()
      .StaticReadOnly("main", &engine::Camera::Main)
      .Doc("The first enabled camera tagged MainCamera; nil when none.")
      .Field("orthographicSize", &engine::Camera::orthographicSize)
      .Doc("Half the visible height in world units.")
      .Field("depth", &engine::Camera::depth)
      .Doc("Drawing order among cameras (lower first).")
      .Field("backgroundColor", &engine::Camera::backgroundColor)
      .Doc("The colour the camera clears to.")
      .ReadOnly("aspect", &engine::Camera::Aspect)
      .Doc("Width divided by height of the screen.")
      .ReadOnly("pixelWidth", [](engine::Camera&) { return engine::Screen::Width(); })
      .Doc("Screen width in pixels.")
      .ReadOnly("pixelHeight", [](engine::Camera&) { return engine::Screen::Height(); })
      .Doc("Screen height in pixels.")
      .Method("WorldToViewportPoint", &engine::Camera::WorldToViewportPoint)
      .Params({"position"})
      .Doc("A world point to viewport coordinates (0..1 from the bottom-left; z kept).")
      .Method("ViewportToWorldPoint", &engine::Camera::ViewportToWorldPoint)
      .Params({"position"})
      .Doc("A viewport point (0..1) to world coordinates.")
      .Method("WorldToScreenPoint", &engine::Camera::WorldToScreenPoint)
      .Params({"position"})
      .Doc("A world point to screen pixels from the bottom-left.")
      .Method("ScreenToWorldPoint", &engine::Camera::ScreenToWorldPoint)
      .Params({"position"})
      .Doc("A screen point in pixels to world coordinates (what a touch position hits).")
      .Method("ViewportToScreenPoint", &engine::Camera::ViewportToScreenPoint)
      .Params({"position"})
      .Doc("Viewport (0..1) to screen pixels.")
      .Method("ScreenToViewportPoint", &engine::Camera::ScreenToViewportPoint)
      .Params({"position"})
      .Doc("Screen pixels to viewport (0..1).");
}

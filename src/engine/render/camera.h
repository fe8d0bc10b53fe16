#pragma once
// A camera: what part of the scene is drawn. Orthographic, as the 2D game uses it: it shows
// 2 × orthographicSize units of height around its position, as wide as the screen's aspect.
// Viewport points run from (0,0) at the bottom left to (1,1) at the top right; their z is the
// distance in front of the camera along its forward axis. Screen points are pixels from the
// bottom-left corner of the screen, with the same z.
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 960;
  int depth = 0;
  Color backgroundColor{0, 0, 0, 1};

  // The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* Main();

  // Width over height of what the camera shows (the screen's; 1 without a screen size).
  float Aspect() const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
};

}  // namespace engine

#pragma once
// Screen points and UI rectangles. The screen's centre looks at the world origin: without a
// camera `pixelsPerUnit` pixels are one world unit (a rectangle's own root canvas gives it:
// its scale factor); through an orthographic camera the screen's height spans twice its
// size, centred on the camera. Points are projected along the view axis (z).
#include "engine/math/vec.h"

namespace engine {

class Camera;
class UiTransform;

class UiTransformUtility {
 public:
  // The world point on the view ray through `screen` at depth z.
  static Vec3 ScreenToWorld(Vec2 screen, const Camera* camera, float z = 0,
                            float pixelsPerUnit = 1);
  static Vec2 WorldToScreen(Vec3 world, const Camera* camera, float pixelsPerUnit = 1);
  // Where the view ray through `screen` meets the rectangle's plane; false when it runs
  // parallel to the plane.
  static bool ScreenPointToWorldPointInRectangle(const UiTransform& rect, Vec2 screen,
                                                 const Camera* camera, Vec3& world);
  static bool ScreenPointToLocalPointInRectangle(const UiTransform& rect, Vec2 screen,
                                                 const Camera* camera, Vec2& local);
  static bool RectangleContainsScreenPoint(const UiTransform& rect, Vec2 screen,
                                           const Camera* camera);
};

}  // namespace engine

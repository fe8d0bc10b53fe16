/*
 * Converts between screen pixels, world space and a rectangle's local space for an orthographic
 * view. The hit test chains the steps: screen point to world ray, ray to the rectangle's plane,
 * then to a local point that is compared with the rectangle. Without a camera a pixel is one world
 * unit and the screen centre is the world origin.
 */
#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

namespace engine {
namespace {
// The view is twice orthographicSize high, so size 5 on a screen 1000 pixels high gives 0.01. The
// fallback of 1 also avoids dividing by a height of zero.
float UnitsPerPixel(const Camera* camera) {
  if (!camera || Screen::Height() <= 0) return 1;
  return 2 * camera->orthographicSize / float(Screen::Height());
}
Vec2 CameraCentre(const Camera* camera) {
  return camera ? camera->GetTransform().Position().xy() : Vec2{};
}
}  // namespace

// With 0.01 units per pixel, a camera at x 2 and a screen 800 wide, pixel x 500 lies 100 right of
// the centre and maps to 2 + 1 = 3.
Vec3 RectTransformUtility::ScreenToWorld(Vec2 screen, const Camera* camera, float z) {
  Vec2 centre{Screen::Width() * 0.5f, Screen::Height() * 0.5f};
  Vec2 w = CameraCentre(camera) + (screen - centre) * UnitsPerPixel(camera);
  return {w.x, w.y, z};
}

Vec2 RectTransformUtility::WorldToScreen(Vec3 world, const Camera* camera) {
  Vec2 centre{Screen::Width() * 0.5f, Screen::Height() * 0.5f};
  return centre + (world.xy() - CameraCentre(camera)) / UnitsPerPixel(camera);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const UiTransform& rect, Vec2 screen,
                                                              const Camera* camera, Vec3& world) {
  Vec3 origin = ScreenToWorld(screen, camera, 0);
  Vec3 dir = Vec3::Forward();
  Vec3 normal = rect.Rotation() * Vec3::Forward();
  float denom = Vec3::Dot(normal, dir);
  // A plane seen edge-on has no single crossing, and world is left as it was. Otherwise t may be
  // negative, so a rectangle behind z 0 is found too.
  if (std::fabs(denom) < 1e-6f) return false;
  float t = Vec3::Dot(normal, rect.Position() - origin) / denom;
  world = origin + dir * t;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const UiTransform& rect, Vec2 screen,
                                                              const Camera* camera, Vec2& local) {
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
  local = rect.InverseTransformPoint(world).xy();
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const UiTransform& rect, Vec2 screen,
                                                        const Camera* camera) {
  Vec2 p;
  if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, p)) return false;
  Rect r = rect.GetRect();
  // All four edges count as inside, so a point on a shared border lies in both rectangles.
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace engine

/*
 * Converts between screen pixels and points on UI rectangles. A rectangle query composes the
 * rectangle's world placement from its parents, sends a ray along z through the pixel, meets it
 * with the rectangle's plane and undoes the placement to reach local coordinates, which the
 * containment test compares with the rectangle. Screen size, camera and parents are read again on
 * each call, so results hold only for the current layout.
 */
#include "engine/ui/ui_transform_utility.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {
// World units covered by one pixel: a camera of orthographicSize 5 on a screen 1000 pixels high
// gives 2 * 5 / 1000 = 0.01. The fallbacks to 1 avoid a division by zero for a scale or height of
// 0.
float UnitsPerPixel(const Camera* camera, float pixelsPerUnit) {
  if (!camera) return pixelsPerUnit > 0 ? 1 / pixelsPerUnit : 1;
  if (Screen::Height() <= 0) return 1;
  return 2 * camera->orthographicSize / float(Screen::Height());
}
Vec2 CameraCentre(const Camera* camera) {
  return camera ? camera->GetTransform().Position().xy() : Vec2{};
}

// The world placement of `t`, composed once from the root down (the transform's own
// accessors recompute the parents for each of position, rotation and scale).
struct Placement {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
  bool turned = false;
};
Placement WorldPlacement(const Transform& t) {
  const Transform* chain[64];
  int n = 0;
  // Gathered leaf first, at most 64 levels, so the loop below runs backwards to start at the root.
  for (const Transform* at = &t; at && n < 64; at = at->Parent()) chain[n++] = at;
  // UI elements are rarely turned: unturned steps skip the quaternion products.
  Placement p;
  bool turned = false;
  for (int i = n; i-- > 0;) {
    const Transform* at = chain[i];
    // Uses the scale and rotation of the ancestors only, so this step's own are folded in
    // afterwards: under a parent scaled by 2, a local x of 10 lands 20 from the parent.
    Vec3 offset = Vec3::Scale(p.scale, at->LocalPosition());
    p.position = p.position + (turned ? p.rotation * offset : offset);
    if (!(at->LocalRotation() == Quat::Identity())) {
      p.rotation = p.rotation * at->LocalRotation();
      turned = true;
    }
    p.scale = Vec3::Scale(p.scale, at->LocalScale());
  }
  p.turned = turned;
  return p;
}

bool Intersect(const UiTransform& rect, const Placement& p, Vec2 screen, const Camera* camera,
               Vec3& world) {
  Vec3 origin = UiTransformUtility::ScreenToWorld(screen, camera, 0,
                                                  Canvas::ScreenScaleOf(rect.GetGameObject()));
  Vec3 normal = p.turned ? p.rotation * Vec3::Forward() : Vec3::Forward();
  float denom = Vec3::Dot(normal, Vec3::Forward());
  // A rectangle seen edge-on has no single meeting point; `world` is left unwritten.
  if (std::fabs(denom) < 1e-6f) return false;
  float t = Vec3::Dot(normal, p.position - origin) / denom;
  world = origin + Vec3::Forward() * t;
  return true;
}

Vec2 ToLocal(const Placement& p, Vec3 world) {
  // An axis scaled to 0 yields local 0 instead of an infinity.
  auto inv = [](float v) { return v == 0 ? 0.f : 1.f / v; };
  // Undoes the placement in reverse: position, then rotation, then scale.
  Vec3 v = p.turned ? p.rotation.Inverse() * (world - p.position) : world - p.position;
  return {v.x * inv(p.scale.x), v.y * inv(p.scale.y)};
}
}  // namespace

Vec3 UiTransformUtility::ScreenToWorld(Vec2 screen, const Camera* camera, float z,
                                       float pixelsPerUnit) {
  Vec2 centre{Screen::Width() * 0.5f, Screen::Height() * 0.5f};
  // Without a camera, on an 800 x 600 screen at 2 pixels per unit, pixel (500, 300) is (100, 0)
  // from the centre and becomes (50, 0).
  Vec2 w = CameraCentre(camera) + (screen - centre) * UnitsPerPixel(camera, pixelsPerUnit);
  return {w.x, w.y, z};
}

Vec2 UiTransformUtility::WorldToScreen(Vec3 world, const Camera* camera, float pixelsPerUnit) {
  Vec2 centre{Screen::Width() * 0.5f, Screen::Height() * 0.5f};
  return centre + (world.xy() - CameraCentre(camera)) / UnitsPerPixel(camera, pixelsPerUnit);
}

bool UiTransformUtility::ScreenPointToWorldPointInRectangle(const UiTransform& rect, Vec2 screen,
                                                            const Camera* camera, Vec3& world) {
  return Intersect(rect, WorldPlacement(rect), screen, camera, world);
}

bool UiTransformUtility::ScreenPointToLocalPointInRectangle(const UiTransform& rect, Vec2 screen,
                                                            const Camera* camera, Vec2& local) {
  Placement p = WorldPlacement(rect);
  Vec3 world;
  if (!Intersect(rect, p, screen, camera, world)) return false;
  local = ToLocal(p, world);
  return true;
}

bool UiTransformUtility::RectangleContainsScreenPoint(const UiTransform& rect, Vec2 screen,
                                                      const Camera* camera) {
  Vec2 p;
  if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, p)) return false;
  Rect r = rect.GetRect();
  // All four edges count as inside, so a point on a border shared by two rectangles lies in both.
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace engine

/*
 * Converts points between world, viewport and screen space. Viewport space is the hub: the world
 * and screen conversions chain through it, so the projection itself lives in just two methods that
 * mirror each other. Depth passes through the viewport and screen steps unchanged.
 */
#include "engine/render/camera.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"

namespace engine {

Camera* Camera::Main() {
  for (SceneObject* o : SceneObject::FindGameObjectsWithTag("MainCamera"))
    if (auto* c = o->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

float Camera::Aspect() const {
  int w = Screen::Width(), h = Screen::Height();
  return w > 0 && h > 0 ? float(w) / float(h) : 1.0f;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Transform& t = GetTransform();
  // Undoes the camera's position first, then its rotation, the reverse of ViewportToWorldPoint.
  Vec3 local = t.Rotation().Inverse() * (world - t.Position());
  float h = 2 * orthographicSize;
  float w = h * Aspect();
  // A zero height makes the width zero too, so this avoids both divisions and answers with the
  // centre.
  if (h == 0) return {0.5f, 0.5f, local.z};
  // At size 960 on a 1080 x 1920 screen, w is 1080 and h 1920, so local (270, -480) gives (0.75,
  // 0.25).
  return {local.x / w + 0.5f, local.y / h + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  const Transform& t = GetTransform();
  float h = 2 * orthographicSize;
  float w = h * Aspect();
  Vec3 local{(v.x - 0.5f) * w, (v.y - 0.5f) * h, v.z};
  return t.Position() + t.Rotation() * local;
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  return {v.x * float(Screen::Width()), v.y * float(Screen::Height()), v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  float w = float(Screen::Width()), h = float(Screen::Height());
  return {w > 0 ? s.x / w : 0.0f, h > 0 ? s.y / h : 0.0f, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace engine

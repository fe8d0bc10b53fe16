/*
 * Builds, combines and applies rotation quaternions. Euler multiplies three AngleAxis turns,
 * EulerAngles takes them apart again, and FromToRotation finds the shortest turn between two
 * directions. Rotating a vector relies on a unit quaternion, and the product does not renormalise.
 */
#include "engine/math/quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.f;
constexpr float kRad2Deg = 180.f / std::numbers::pi_v<float>;

float Wrap360(float a) {
  a = std::fmod(a, 360.f);
  if (a < 0) a += 360.f;
  // Snaps values just under 360, so a tiny negative angle such as -0.0001 reads as 0 and not
  // 359.9999.
  if (a >= 359.9995f) a = 0;
  return a;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(Vec3 d) {
  // The rightmost factor acts first: Z, then X, then Y.
  return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) *
         AngleAxis(d.z, Vec3::Forward());
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  // No direction to turn to (or from): no turn, never a scaled quaternion.
  if (a == Vec3{} || b == Vec3{}) return {};
  float d = Vec3::Dot(a, b);
  if (d >= 1.f - 1e-6f) return {};
  if (d <= -1.f + 1e-6f) {
    // Opposite vectors: turn half way round any axis perpendicular to `from`.
    Vec3 axis = Vec3::Cross(Vec3::Right(), a);
    // Here `from` lies along Right, so the first cross product vanishes and Up serves instead.
    if (axis.Magnitude() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
    return AngleAxis(180.f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  // Twice the cosine of half the angle: at 90 degrees d is 0, s is 1.414 and w becomes 0.707.
  float s = std::sqrt((1 + d) * 2);
  return {c.x / s, c.y / s, c.z / s, s * 0.5f};
}

Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
  Vec3 q{x, y, z};
  Vec3 t = Vec3::Cross(q, v) * 2.f;
  return v + t * w + Vec3::Cross(q, t);
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): rotation order Z, X, Y.
  float sinx = 2.f * (w * x - y * z);
  // Rounding could push it past 1, where asin gives NaN.
  sinx = std::clamp(sinx, -1.f, 1.f);
  float ex = std::asin(sinx);
  float ey, ez;
  if (std::fabs(sinx) < 0.9999f) {
    ey = std::atan2(2.f * (w * y + x * z), 1.f - 2.f * (x * x + y * y));
    ez = std::atan2(2.f * (w * z + x * y), 1.f - 2.f * (x * x + z * z));
  } else {
    ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
    // With X near 90 or -90 degrees, Y and Z turn about the same axis, so Y carries the whole
    // turn.
    ez = 0;
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

}  // namespace engine

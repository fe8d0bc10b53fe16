#pragma once
// Rotations as unit quaternions; angles in degrees as the scene files and scripts use them.
#include "engine/math/vec.h"

namespace engine {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat Identity() { return {}; }
  static Quat AngleAxis(float degrees, Vec3 axis);
  // Z, then X, then Y, as the editor composes Euler angles.
  static Quat Euler(Vec3 degrees);
  static Quat FromToRotation(Vec3 from, Vec3 to);
  Quat operator*(Quat o) const;
  Vec3 operator*(Vec3 v) const;
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Vec3 EulerAngles() const;
  bool operator==(const Quat&) const = default;
};

}  // namespace engine

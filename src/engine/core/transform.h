#pragma once
// Placement of a scene object: local position, rotation and scale, their world values,
// and the hierarchy operations (parent, sibling order, lookup by path).
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

class Transform : public Component {
 public:
  Transform();

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) { localRotation_ = q; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { localRotation_ = Quat::Euler(e); }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  // Both world values in one walk up the hierarchy.
  void GetPositionAndRotation(Vec3& position, Quat& rotation) const;
  // Moves the object to world x, y, keeping its world z; returns the world position it ends
  // at (through a scaled or turned parent that may differ from the request by rounding).
  Vec3 SetPlanarPosition(Vec2 world);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  Vec3 LossyScale() const;

  // The object's up axis in world space; assigning turns the object so that it points along v.
  // A (near) zero v names no direction and keeps the rotation.
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  void SetUp(Vec3 v) {
    if (v.Magnitude() > 1e-6f) SetRotation(Quat::FromToRotation(Vec3::Up(), v));
  }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  Transform* Parent() const;
  // worldPositionStays keeps the world placement; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  Transform* Find(std::string_view path) const;

 private:
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Vec3 Apply(Vec3 local) const;    // a local point to world
    Vec3 Unapply(Vec3 world) const;  // and back
  };
  // World position, rotation and scale, composed from the root down in one walk.
  Pose WorldPose() const;

  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine

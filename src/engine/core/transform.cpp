/*
 * Turns a local placement into world values and back by walking up the parents on each call; no
 * world value is cached, so a change to an ancestor shows in the next read. A Pose holds the
 * combined placement of an object and its ancestors: Apply maps a local point out of it and
 * Unapply maps a world point back in. Re-parenting and sibling order work on the vector of
 * unique_ptrs that OwnerList finds, so they move ownership along with position in the list.
 * SetParent changes the links first and restores the world placement through the new parent
 * afterwards.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace engine {
namespace {

// An axis scaled to zero inverts to 0 instead of infinity, so no inf or NaN enters a local value:
// (2, 0, 4) gives (0.5, 0, 0.25).
Vec3 SafeInverse(Vec3 s) {
  auto inv = [](float v) { return v == 0 ? 0.f : 1.f / v; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}

// The vector that owns `go` (its parent's children or the scene's roots), or nullptr for a
// detached root.
std::vector<std::unique_ptr<SceneObject>>* OwnerList(SceneObject& go) {
  if (go.Parent())
    return const_cast<std::vector<std::unique_ptr<SceneObject>>*>(&go.Parent()->Children());
  if (go.InScene())
    return const_cast<std::vector<std::unique_ptr<SceneObject>>*>(
        &Engine::Current().GetScene().Roots());
  return nullptr;
}

// Most parents are neither turned nor scaled: then the products are the plain sums (up to
// the sign of a zero), and the quaternion work is skipped.
bool IsIdentityRotation(Quat r) {
  return r == Quat{};
}
Quat ComposeRotation(Quat parent, Quat local) {
  return IsIdentityRotation(parent) ? local : parent * local;
}

}  // namespace

Transform::Transform() {
  // A transform has no callbacks: keep it off every list.
  noUpdate_ = noLate_ = noFixed_ = noGui_ = noCollision_ = true;
}

Vec3 Transform::Pose::Apply(Vec3 local) const {
  if (IsIdentityRotation(rotation) && scale == Vec3::One()) return position + local;
  return position + rotation * Vec3::Scale(scale, local);
}

Vec3 Transform::Pose::Unapply(Vec3 world) const {
  if (IsIdentityRotation(rotation) && scale == Vec3::One()) return world - position;
  // Undoes Apply in reverse order: offset, rotation, then scale. With position x 10, scale 2 and
  // no turn, local x 3 maps to 16, and 16 comes back as (16 - 10) / 2 = 3. On an axis of zero
  // scale the local value comes back as 0.
  return Vec3::Scale(SafeInverse(scale), rotation.Inverse() * (world - position));
}

// The same products, in the same order, as composing Position, Rotation and LossyScale of each
// ancestor, so both ways give identical values.
Transform::Pose Transform::WorldPose() const {
  Transform* p = Parent();
  if (!p) return {localPosition_, localRotation_, localScale_};
  // Recurses to the root before composing, so the cost and the stack use grow with the depth of
  // the object.
  Pose pp = p->WorldPose();
  return {pp.Apply(localPosition_), ComposeRotation(pp.rotation, localRotation_),
          Vec3::Scale(pp.scale, localScale_)};
}

Vec3 Transform::Position() const {
  Transform* p = Parent();
  return p ? p->WorldPose().Apply(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = Parent();
  localPosition_ = p ? p->WorldPose().Unapply(world) : world;
}

Quat Transform::Rotation() const {
  Transform* p = Parent();
  return p ? ComposeRotation(p->Rotation(), localRotation_) : localRotation_;
}

void Transform::SetRotation(Quat world) {
  Transform* p = Parent();
  // Multiplying the parent's inverse on the left cancels the parent's turn: under a parent turned
  // 90 degrees about z, a world turn of 120 about z is stored as 30.
  localRotation_ = p ? ComposeRotation(p->Rotation().Inverse(), world) : world;
}

void Transform::GetPositionAndRotation(Vec3& position, Quat& rotation) const {
  Transform* p = Parent();
  if (!p) {
    position = localPosition_;
    rotation = localRotation_;
    return;
  }
  Pose pp = p->WorldPose();
  position = pp.Apply(localPosition_);
  rotation = ComposeRotation(pp.rotation, localRotation_);
}

Vec3 Transform::SetPlanarPosition(Vec2 world) {
  Transform* p = Parent();
  if (!p) {
    localPosition_.x = world.x;
    localPosition_.y = world.y;
    return localPosition_;
  }
  Pose pp = p->WorldPose();
  // The current world z is read through the parent before localPosition_ is overwritten. Under a
  // tilted parent all three local components may change, though only world x and y were asked for.
  localPosition_ = pp.Unapply({world.x, world.y, pp.Apply(localPosition_).z});
  return pp.Apply(localPosition_);
}

// Multiplies the scales axis by axis and ignores rotation, so it is exact only while turned
// ancestors are uniformly scaled.
Vec3 Transform::LossyScale() const {
  Transform* p = Parent();
  return p ? Vec3::Scale(p->LossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return WorldPose().Apply(local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return WorldPose().Unapply(world);
}

Transform* Transform::Parent() const {
  SceneObject* p = GetGameObject().Parent();
  return p ? &p->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  SceneObject& go = GetGameObject();
  SceneObject* target = parent ? &parent->GetGameObject() : nullptr;
  // Nothing to do when the parent is already the target. A detached root also has a null parent,
  // so InScene keeps it from passing as a scene root; it goes on to the error below.
  if (go.parent_ == target && (target || go.InScene())) return;
  // The walk starts at the target itself, so making an object its own parent is refused too.
  for (SceneObject* a = target; a; a = a->parent_) {
    if (a == &go) {
      Log::Error("cannot make " + go.Name() + " a child of its own descendant");
      return;
    }
  }
  if (!go.FitsUnder(target)) {
    Log::Error("cannot make " + go.Name() + " a child of " + target->Name() +
               ": the hierarchy would be deeper than " + std::to_string(SceneObject::kMaxDepth) +
               " levels");
    return;
  }
  auto* from = OwnerList(go);
  if (!from) {
    Log::Error("cannot re-parent the detached root " + go.Name());
    return;
  }
  // World values have to be taken while the old parent is still linked; after the move they would
  // be computed through the new one.
  Vec3 wp = Position();
  Quat wr = Rotation();
  Vec3 ws = LossyScale();

  auto it = std::find_if(from->begin(), from->end(), [&](auto& p) { return p.get() == &go; });
  // Ownership is taken out before the erase, which would otherwise destroy the object and its
  // subtree.
  std::unique_ptr<SceneObject> self = std::move(*it);
  from->erase(it);

  go.parent_ = target;
  bool inScene;
  if (target) {
    target->children_.push_back(std::move(self));
    inScene = target->inScene_;
  } else {
    Engine::Current().GetScene().InsertRoot(std::move(self));
    inScene = true;
  }
  // parent_ already names the new parent here, so both setters convert through it.
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    // A world scale of 6 under a parent scale of 2 is stored as 3. Under a zero parent scale it
    // becomes 0, and the former scale is lost.
    localScale_ = Vec3::Scale(ws, SafeInverse(ps));
  }
  // Scene entry and exit run only when the membership really changes; the active state is
  // refreshed in either case, since the new ancestors may differ in it.
  if (inScene && !go.inScene_) go.EnterScene();
  if (!inScene && go.inScene_) go.LeaveScene();
  go.UpdateActiveInHierarchy();
}

int Transform::ChildCount() const {
  return static_cast<int>(GetGameObject().Children().size());
}

Transform* Transform::GetChild(int index) const {
  auto& ch = GetGameObject().Children();
  if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
  return &ch[index]->GetTransform();
}

int Transform::GetSiblingIndex() const {
  auto* list = OwnerList(GetGameObject());
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == &GetGameObject()) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto* list = OwnerList(GetGameObject());
  if (!list) return;
  int from = GetSiblingIndex();
  int last = static_cast<int>(list->size()) - 1;
  // The list holds this object, so last is at least 0 and the clamp range is valid.
  index = std::clamp(index, 0, last);
  if (from == index) return;
  auto self = std::move((*list)[from]);
  list->erase(list->begin() + from);
  // The index is the final place, counted after removal: in A B C D, moving A to 2 leaves B C D
  // and then gives B C A D.
  list->insert(list->begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() {
  auto* list = OwnerList(GetGameObject());
  if (list) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

Transform* Transform::Find(std::string_view path) const {
  SceneObject* f = GetGameObject().FindChild(path);
  return f ? &f->GetTransform() : nullptr;
}

}  // namespace engine

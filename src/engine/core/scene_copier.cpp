/*
 * Duplicates an object tree in two passes and can put the result into the current scene. The first
 * pass creates objects and components and maps each original's id to its copy; the second copies
 * the registered fields and hands them that map to redirect references. The copy stays detached
 * until Place links it, so wake callbacks find fields and placement already set.
 */
#include "engine/core/scene_copier.h"

#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace engine {
namespace {

struct Pair {
  const Component* from;
  Component* to;
};

void CopyPlacement(const Transform& from, Transform& to) {
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalRotation(from.LocalRotation());
  to.SetLocalScale(from.LocalScale());
  auto* rf = dynamic_cast<const UiTransform*>(&from);
  auto* rt = dynamic_cast<UiTransform*>(&to);
  if (rf && rt) {
    rt->SetAnchorMin(rf->AnchorMin());
    rt->SetAnchorMax(rf->AnchorMax());
    rt->SetPivot(rf->Pivot());
    rt->SetSizeDelta(rf->SizeDelta());
  }
}

}  // namespace

// Holds the state of one copy: Copy fills `remap` and `pairs` for the whole tree, and only then
// may Fields run.
class SceneCopyBuilder {
 public:
  std::unique_ptr<SceneObject> Copy(const SceneObject& from) {
    auto to = SceneObject::CreateDetached(from.Name(), from.GetUiTransform() != nullptr);
    to->SetTag(from.Tag());
    to->SetLayer(from.Layer());
    to->activeSelf_ = from.ActiveSelf();
    CopyPlacement(from.GetTransform(), to->GetTransform());
    remap[RemapKey(from.Id())] = to.get();
    remap[RemapKey(from.GetTransform().Id())] = &to->GetTransform();
    // Starts at 1 because slot 0 holds the transform, which CreateDetached has already made for
    // the copy and which is mapped above.
    for (size_t i = 1; i < from.Components().size(); ++i) {
      const Component* c = from.Components()[i].get();
      const ComponentClass* cls = c->Class();
      std::unique_ptr<Component> nc = cls ? cls->Create() : nullptr;
      if (!nc) {
        Log::Warning("copy of " + from.Name() + " leaves out a component of an unregistered class");
        continue;
      }
      nc->class_ = cls;
      nc->enabled_ = c->Enabled();
      Component* raw = nc.get();
      to->Attach(std::move(nc));
      remap[RemapKey(c->Id())] = raw;
      pairs.push_back({c, raw});
    }
    for (auto& ch : from.Children()) {
      auto child = Copy(*ch);
      // The address stays valid when the unique_ptr is moved on to the caller, since the object
      // itself does not move.
      child->parent_ = to.get();
      to->children_.push_back(std::move(child));
    }
    return to;
  }

  // Runs after the whole tree exists, because a field of an early component may refer to an object
  // copied later. Class() is not null here: components without a class never reach `pairs`.
  void Fields() {
    for (auto& p : pairs)
      for (const FieldInfo* f : p.from->Class()->AllFields()) f->copy(*p.from, *p.to, remap);
  }

  RefRemap remap;
  std::vector<Pair> pairs;
};

std::unique_ptr<SceneObject> SceneCopier::CopyDetached(const SceneObject& original) {
  SceneCopyBuilder b;
  auto root = b.Copy(original);
  b.Fields();
  return root;
}

SceneObject* SceneCopier::Instantiate(const SceneObject& original, Transform* parent,
                                      bool worldPositionStays) {
  auto copy = CopyDetached(original);
  copy->SetName(original.Name() + "(Clone)");
  if (worldPositionStays && original.InScene()) {
    // World values go into the local slots for now; Place reads them there as the world target
    // before it links the parent.
    copy->GetTransform().SetLocalPosition(original.GetTransform().Position());
    copy->GetTransform().SetLocalRotation(original.GetTransform().Rotation());
    copy->GetTransform().SetLocalScale(original.GetTransform().LossyScale());
  }
  return Place(std::move(copy), parent, worldPositionStays);
}

SceneObject* SceneCopier::Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                                      Transform* parent) {
  auto copy = CopyDetached(original);
  copy->SetName(original.Name() + "(Clone)");
  copy->GetTransform().SetLocalPosition(position);
  copy->GetTransform().SetLocalRotation(rotation);
  // With `true`, the position and rotation count as world values, and so does the original's local
  // scale: 1 under a parent of scale 2 becomes a local 0.5.
  return Place(std::move(copy), parent, true);
}

SceneObject* SceneCopier::Place(std::unique_ptr<SceneObject> root, Transform* parent,
                                bool worldPositionStays) {
  SceneObject* raw = root.get();
  Vec3 wp = raw->GetTransform().LocalPosition();
  Quat wr = raw->GetTransform().LocalRotation();
  Vec3 ws = raw->GetTransform().LocalScale();
  if (parent && !root->FitsUnder(&parent->GetGameObject())) {
    Log::Error("the copy " + raw->Name() + " goes to the root: under " +
               parent->GetGameObject().Name() + " the hierarchy would be deeper than " +
               std::to_string(SceneObject::kMaxDepth) + " levels");
    // The copy is not lost: it becomes a root, where local and world placement are the same.
    parent = nullptr;
  }
  if (!parent) return Engine::Current().GetScene().AddRoot(std::move(root));
  SceneObject& p = parent->GetGameObject();
  raw->parent_ = &p;
  p.children_.push_back(std::move(root));
  if (worldPositionStays) {
    raw->GetTransform().SetPosition(wp);
    raw->GetTransform().SetRotation(wr);
    // Divides the parent's scale out per axis: a world 3 under a parent of 2 gives 1.5. A zero
    // parent axis gives 0 instead of a division by zero.
    Vec3 ps = parent->LossyScale();
    raw->GetTransform().SetLocalScale(
        {ps.x ? ws.x / ps.x : 0, ps.y ? ws.y / ps.y : 0, ps.z ? ws.z / ps.z : 0});
  }
  // Must come before the update, which activates only objects marked as in the scene. Under a
  // detached parent the copy stays asleep.
  if (p.inScene_) raw->EnterScene();
  raw->UpdateActiveInHierarchy();
  return raw;
}

}  // namespace engine

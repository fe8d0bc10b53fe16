/*
 * Maintains the tree of scene objects, their components and the derived active state. An object
 * counts as active only when it is in the scene, its own flag is set, it is not being destroyed
 * and its parent is active; UpdateActiveInHierarchy pushes changes of that state down the tree and
 * to the lifecycle. A tree must therefore be linked and have gone through EnterScene before that
 * update can wake it. Callbacks may change the tree under a running walk, so walks that call out
 * keep ids and resolve them again.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/core/ui_transform.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace engine {
namespace {

// Cuts the first segment off and leaves the rest in `path`: "A/B" returns "A" and leaves "B", then
// returns "B" and leaves it empty.
std::string_view NextSegment(std::string_view& path) {
  size_t slash = path.find('/');
  std::string_view seg = path.substr(0, slash);
  path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  return seg;
}

// Lookups walk down from the roots and test the own flags, not ActiveInHierarchy: while a
// loaded scene wakes, objects later in it are active but have not woken yet.
bool Visible(const SceneObject& go) {
  return go.ActiveSelf() && !go.Destroying();
}

// Needed after FindChild, which follows names only and may pass through inactive objects.
bool VisibleUpwards(const SceneObject* go) {
  for (; go; go = go->Parent())
    if (!Visible(*go)) return false;
  return true;
}

// Depth first, parent before children. A hidden object ends the search of its whole subtree, even
// if a child's own flag is set.
SceneObject* FindByName(SceneObject& go, std::string_view name) {
  if (!Visible(go)) return nullptr;
  if (go.Name() == name) return &go;
  for (auto& ch : go.Children())
    if (auto* f = FindByName(*ch, name)) return f;
  return nullptr;
}

void CollectTagged(SceneObject& go, std::string_view tag, std::vector<SceneObject*>& out) {
  if (!Visible(go)) return;
  if (go.Tag() == tag) out.push_back(&go);
  for (auto& ch : go.Children()) CollectTagged(*ch, tag, out);
}

}  // namespace

SceneObject::SceneObject(std::string name, bool uiTransform) : name_(std::move(name)) {
  std::unique_ptr<Transform> t;
  if (uiTransform) {
    t = std::make_unique<UiTransform>();
  } else {
    t = std::make_unique<Transform>();
  }
  t->owner_ = this;
  const Transform& made = *t;
  // typeid of a reference to a polymorphic type gives the dynamic type, so a UiTransform held as a
  // Transform still gets its own class.
  t->class_ = ComponentRegistry::Instance().FindByType(typeid(made));
  transform_ = t.get();
  // The transform is the first component of every object; code that copies components relies on
  // finding it in slot 0.
  components_.push_back(std::move(t));
}

// The transform in slot 0 goes last, so it outlives the other components.
SceneObject::~SceneObject() {
  // Children first, then components, in reverse order of creation.
  while (!children_.empty()) children_.pop_back();
  while (!components_.empty()) components_.pop_back();
}

SceneObject* SceneObject::Create(std::string name, bool uiTransform) {
  return Engine::Current().GetScene().AddRoot(CreateDetached(std::move(name), uiTransform));
}

std::unique_ptr<SceneObject> SceneObject::CreateDetached(std::string name, bool uiTransform) {
  return std::unique_ptr<SceneObject>(new SceneObject(std::move(name), uiTransform));
}

UiTransform* SceneObject::GetUiTransform() const {
  return dynamic_cast<UiTransform*>(transform_);
}

// Returns the existing UiTransform if there is one. Otherwise the new one takes over the old one's
// slot, so the transform stays first in the list.
UiTransform& SceneObject::UseUiTransform() {
  if (UiTransform* ui = GetUiTransform()) return *ui;
  auto t = std::make_unique<UiTransform>();
  t->owner_ = this;
  t->class_ = ComponentRegistry::Instance().FindByType(typeid(UiTransform));
  t->SetLocalPosition(transform_->LocalPosition());
  t->SetLocalRotation(transform_->LocalRotation());
  t->SetLocalScale(transform_->LocalScale());
  UiTransform& made = *t;
  for (auto& c : components_)
    if (c.get() == transform_) {
      // Must precede the move: the assignment below empties `t` and frees the old transform, to
      // which transform_ would still point.
      transform_ = t.get();
      c = std::move(t);  // frees the old one: handles to it read as destroyed
      break;
    }
  if (activeInHierarchy_) Engine::Current().GetLifecycle().Activate(&made);
  return made;
}

// Takes ownership and keeps a class the caller has already set. The component is in the list
// before it is activated, so its wake callbacks can find it on the object. On an inactive object
// activation waits for UpdateActiveInHierarchy.
void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  if (!raw->class_) raw->class_ = ComponentRegistry::Instance().FindByType(typeid(*raw));
  components_.push_back(std::move(c));
  if (activeInHierarchy_) Engine::Current().GetLifecycle().Activate(raw);
}

Component* SceneObject::AddComponent(const ComponentClass& cls) {
  // Asking for a UiTransform on a plain object converts its transform. If it already has one, the
  // request goes on to the check below, which refuses a second transform.
  if (cls.Name() == "UiTransform" && !GetUiTransform()) return &UseUiTransform();
  if (cls.IsA("Transform")) {
    Log::Error("an object has exactly one transform; cannot add " + cls.Name() + " to " + name_);
    return nullptr;
  }
  auto c = cls.Create();
  if (!c) return nullptr;
  Component* raw = c.get();
  raw->class_ = &cls;
  Attach(std::move(c));
  return raw;
}

Component* SceneObject::AddComponent(std::string_view className) {
  const ComponentClass* cls = ComponentRegistry::Instance().Find(className);
  if (!cls) {
    Log::Error("no component class named " + std::string(className));
    return nullptr;
  }
  return AddComponent(*cls);
}

int SceneObject::SendMessage(std::string_view name) {
  if (!activeInHierarchy_ || destroying_) {
    Log::Warning("SendMessage " + std::string(name) + ": " + name_ + " is not active");
    return 0;
  }
  // Kept in a local because an operation may free this object; the check in the loop resolves the
  // id first and reads members only if that succeeds.
  const ObjectId self = Id();
  // Taken before the first call, so components that an operation adds do not receive this message.
  std::vector<ObjectId> ids;
  for (auto& c : components_) ids.push_back(c->Id());
  int received = 0;
  for (ObjectId id : ids) {
    auto* c = static_cast<Component*>(Object::Resolve(id));
    if (c && c->SendMessage(name)) ++received;
    // The operation may have destroyed the object, at once or at the end of the frame.
    if (Object::Resolve(self) != this || destroying_) return received;
  }
  if (received == 0)
    Log::Warning("SendMessage " + std::string(name) + " has no receiver on " + name_);
  return received;
}

Component* SceneObject::GetComponent(std::string_view className) const {
  for (auto& c : components_)
    if (c->Class() && c->Class()->IsA(className)) return c.get();
  return nullptr;
}

// Under an inactive parent only the own flag changes; the effect comes when the parent becomes
// active and updates its children.
void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
}

int SceneObject::Depth() const {
  int d = 0;
  for (const SceneObject* p = parent_; p; p = p->parent_) ++d;
  return d;
}

// Uses a list of open nodes with their levels instead of recursion, so a very deep chain cannot
// exhaust the stack. An object with a child and a grandchild gives 2.
int SceneObject::Height() const {
  int height = 0;
  std::vector<std::pair<const SceneObject*, int>> open{{this, 0}};
  while (!open.empty()) {
    auto [o, level] = open.back();
    open.pop_back();
    height = std::max(height, level);
    for (const auto& c : o->children_) open.push_back({c.get(), level + 1});
  }
  return height;
}

void SceneObject::UpdateActiveInHierarchy() {
  bool now = inScene_ && activeSelf_ && !destroying_ && (!parent_ || parent_->activeInHierarchy_);
  // With no change here the subtree needs no visit, as its state depends on this one. A child
  // whose own flag is off stops the walk here when its parent wakes.
  if (now == activeInHierarchy_) return;
  // Set before any callback runs: Attach and nested updates read this flag and must see the new
  // state.
  activeInHierarchy_ = now;
  auto& life = Engine::Current().GetLifecycle();
  // Callbacks may add, destroy or move components and children: walk a snapshot of ids and
  // skip what is gone or has left. Components added meanwhile were activated by Attach.
  ObjectId self = Id();
  std::vector<ObjectId> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.push_back(c->Id());
  for (ObjectId id : comps) {
    auto* c = static_cast<Component*>(Object::Resolve(id));
    // The component may be gone or belong to another object by now.
    if (!c || c->owner_ != this) continue;
    if (now) {
      life.Activate(c);
    } else {
      life.Deactivate(c);
      // A routine ends with its object's activity; disabling the component alone keeps it.
      Engine::Current().Routines().StopAll(id);
    }
    if (Object::Resolve(self) != this || activeInHierarchy_ != now) return;  // switched again
  }
  // Listed only after the component callbacks, so children they added or removed are accounted
  // for.
  std::vector<ObjectId> kids;
  kids.reserve(children_.size());
  for (auto& ch : children_) kids.push_back(ch->Id());
  for (ObjectId id : kids) {
    auto* ch = static_cast<SceneObject*>(Object::Resolve(id));
    if (ch && ch->parent_ == this) ch->UpdateActiveInHierarchy();
    if (Object::Resolve(self) != this || activeInHierarchy_ != now) return;
  }
}

// Only marks the subtree and wakes nothing; UpdateActiveInHierarchy has to follow.
void SceneObject::EnterScene() {
  inScene_ = true;
  for (auto& ch : children_) ch->EnterScene();
}

void SceneObject::LeaveScene() {
  inScene_ = false;
  for (auto& ch : children_) ch->LeaveScene();
}

SceneObject* SceneObject::FindDirectChild(std::string_view name) const {
  for (auto& ch : children_)
    if (ch->name_ == name) return ch.get();
  return nullptr;
}

// Takes the first child with a matching name at each level and does not go back: with two children
// "A", of which only the second has a "B", "A/B" gives nullptr. An empty path gives this object.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    std::string_view seg = NextSegment(path);
    const SceneObject* next = nullptr;
    for (auto& ch : at->children_) {
      if (ch->name_ == seg) {
        next = ch.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<SceneObject*>(at);
}

// A name without a slash is searched at every depth, root by root. With a slash the path starts at
// a root, and a leading slash is dropped, so "/Canvas" matches only a root of that name. A match
// that is hidden, itself or through an ancestor, is passed over and the next root of the same name
// is tried.
SceneObject* SceneObject::Find(std::string_view nameOrPath) {
  auto& roots = Engine::Current().GetScene().Roots();
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view rest = nameOrPath;
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    std::string_view first = NextSegment(rest);
    for (auto& r : roots) {
      if (r->Name() != first) continue;
      SceneObject* f = r->FindChild(rest);
      if (f && VisibleUpwards(f)) return f;
    }
    return nullptr;
  }
  for (auto& r : roots)
    if (auto* f = FindByName(*r, nameOrPath)) return f;
  return nullptr;
}

// Results come root by root, parents before children; the pointers do not own the objects.
std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  for (auto& r : Engine::Current().GetScene().Roots()) CollectTagged(*r, tag, out);
  return out;
}

}  // namespace engine

#include "engine/core/destruction.h"

#include <algorithm>
#include <vector>

#include "engine/core/lifecycle.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace engine {
namespace {

// Marks the whole subtree first, so that callbacks running during the destruction can
// neither wake anything in it again nor start a second destruction of a part of it.
// A part already destroyed (frozen, waiting for the end of its batch) is not ended again.
void MarkDestroying(SceneObject& go, std::vector<ObjectId>& components) {
  for (auto& c : go.Components()) components.push_back(c->Id());
  for (auto& ch : go.Children())
    if (!ch->Destroying()) MarkDestroying(*ch, components);
}

void EndComponent(Component& c) {
  Engine::Current().Routines().StopAll(c.Id());
  if (c.Awoken()) Lifecycle::Guarded(&c, "OnDestroy", [&c] { c.OnDestroy(); });
}

template <class T>
T* Alive(ObjectId id) {
  return static_cast<T*>(Object::Resolve(id));
}

}  // namespace

void Destroy(Object* object) {
  if (object) Engine::Current().DeferDestroy(object);
}

void DestroyImmediate(Object* object) {
  if (object) Destruction::Now(object);
}

void Destruction::Freeze(SceneObject& go) {
  go.destroying_ = true;
  for (auto& c : go.components_) c->destroying_ = true;
  for (auto& ch : go.children_) Freeze(*ch);
}

SceneObject* Destruction::End(SceneObject* go) {
  if (go->destroying_) return nullptr;
  if (!go->parent_ && !go->inScene_) {
    Log::Error("a detached root cannot be destroyed by the scene: " + go->Name());
    return nullptr;
  }
  ObjectId self = go->Id();
  std::vector<ObjectId> components;
  MarkDestroying(*go, components);
  Freeze(*go);
  // Leaving the active hierarchy: every enabled component hears OnDisable.
  go->UpdateActiveInHierarchy();
  for (ObjectId id : components)
    if (auto* c = Alive<Component>(id)) EndComponent(*c);
  // Callbacks may have moved the object (or destroyed it with its parent).
  return Alive<SceneObject>(self);
}

void Destruction::Free(SceneObject* go) {
  std::unique_ptr<SceneObject> hold;
  if (SceneObject* p = go->parent_) {
    auto& v = p->children_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& x) { return x.get() == go; });
    if (it != v.end()) {
      hold = std::move(*it);
      v.erase(it);
    }
  } else if (go->inScene_) {
    hold = Engine::Current().GetScene().ReleaseRoot(go);
  }
}

void Destruction::Batch(const std::vector<ObjectId>& ids) {
  std::vector<ObjectId> ended;
  for (ObjectId id : ids) {
    Object* o = Object::Resolve(id);
    auto* go = dynamic_cast<SceneObject*>(o);
    if (!go) {
      if (o) Now(o);
      continue;
    }
    if (SceneObject* left = End(go)) {
      left->awaitingFree_ = true;
      ended.push_back(left->Id());
    }
  }
  // The lists holding what ended, each filtered once; nothing is freed until all are.
  std::vector<SceneObject*> parents;
  bool roots = false;
  for (ObjectId id : ended) {
    auto* go = Alive<SceneObject>(id);
    if (!go) continue;
    if (go->parent_)
      parents.push_back(go->parent_);
    else if (go->inScene_)
      roots = true;
  }
  // By object slot, not address: the order objects are freed in (and so Box2D's reuse of
  // their proxies, and the order of later contacts) must not follow the heap's layout.
  std::sort(parents.begin(), parents.end(),
            [](const SceneObject* a, const SceneObject* b) { return a->Id().slot < b->Id().slot; });
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  std::vector<std::unique_ptr<SceneObject>> dead;
  for (SceneObject* p : parents) {
    auto& v = p->children_;
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r) {
      if (v[r]->awaitingFree_)
        dead.push_back(std::move(v[r]));
      else
        v[w++] = std::move(v[r]);
    }
    v.resize(w);
  }
  if (roots)
    Engine::Current().GetScene().ReleaseRootsIf(
        [](const SceneObject& r) { return r.awaitingFree_; }, dead);
  dead.clear();
}

void Destruction::Now(Object* object) {
  if (auto* go = dynamic_cast<SceneObject*>(object)) {
    if (SceneObject* left = End(go)) Free(left);
    return;
  }
  if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("a transform cannot be destroyed; destroy its scene object");
      return;
    }
    if (c->destroying_) return;
    ObjectId self = c->Id();
    c->destroying_ = true;
    Engine::Current().GetLifecycle().Deactivate(c);
    if (Alive<Component>(self)) EndComponent(*c);
    c = Alive<Component>(self);
    if (!c) return;  // its object went with a callback
    auto& v = c->owner_->components_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& x) { return x.get() == c; });
    if (it != v.end()) {
      auto hold = std::move(*it);
      v.erase(it);
    }
    return;
  }
  Log::Error("only scene objects and components can be destroyed");
}

}  // namespace engine

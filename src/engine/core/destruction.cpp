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
void MarkDestroying(SceneObject& go, std::vector<ObjectId>& components) {
  for (auto& c : go.Components()) components.push_back(c->Id());
  for (auto& ch : go.Children()) MarkDestroying(*ch, components);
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

void Destruction::Now(Object* object) {
  if (auto* go = dynamic_cast<SceneObject*>(object)) {
    if (go->destroying_) return;
    if (!go->parent_ && !go->inScene_) {
      Log::Error("a detached root cannot be destroyed by the scene: " + go->Name());
      return;
    }
    ObjectId self = go->Id();
    std::vector<ObjectId> components;
    MarkDestroying(*go, components);
    Freeze(*go);
    // Leaving the active hierarchy: every enabled component hears OnDisable.
    go->UpdateActiveInHierarchy();
    for (ObjectId id : components)
      if (auto* c = Alive<Component>(id)) EndComponent(*c);

    // Callbacks may have moved the object; free it from wherever it is now.
    go = Alive<SceneObject>(self);
    if (!go) return;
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

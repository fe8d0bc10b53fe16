#include "engine/core/destruction.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace engine {
namespace {

void MarkDestroying(SceneObject& go, std::vector<SceneObject*>& order) {
  order.push_back(&go);
  for (auto& ch : go.Children()) MarkDestroying(*ch, order);
}

void EndComponent(Component& c, bool callDestroy) {
  Engine::Current().Routines().StopAll(c.Id());
  if (callDestroy && c.Awoken()) c.OnDestroy();
}

}  // namespace

void Destroy(Object* object) {
  if (object) Engine::Current().DeferDestroy(object);
}

void DestroyImmediate(Object* object) {
  if (object) Destruction::Now(object);
}

void Destruction::Now(Object* object) {
  if (auto* go = dynamic_cast<SceneObject*>(object)) {
    if (go->destroying_) return;
    std::vector<SceneObject*> order;
    MarkDestroying(*go, order);
    // Leave the active hierarchy first: every enabled component hears OnDisable.
    go->destroying_ = true;
    go->UpdateActiveInHierarchy();
    for (SceneObject* o : order) {
      o->destroying_ = true;
      for (auto& c : o->components_) c->destroying_ = true;
    }
    for (SceneObject* o : order)
      for (auto& c : o->components_) EndComponent(*c, true);

    if (SceneObject* p = go->parent_) {
      auto& v = p->children_;
      auto it = std::find_if(v.begin(), v.end(), [&](auto& x) { return x.get() == go; });
      if (it != v.end()) {
        auto hold = std::move(*it);
        v.erase(it);
      }
    } else if (go->inScene_) {
      auto hold = Engine::Current().GetScene().ReleaseRoot(go);
    } else {
      Log::Error("a detached root cannot be destroyed by the scene: " + go->Name());
    }
    return;
  }
  if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("a transform cannot be destroyed; destroy its scene object");
      return;
    }
    if (c->destroying_) return;
    c->destroying_ = true;
    Engine::Current().GetLifecycle().Deactivate(c);
    EndComponent(*c, true);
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

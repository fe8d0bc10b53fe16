#pragma once
// Delivery of one event to the handlers of one object, or to the nearest ancestor that has
// one. Handlers are called over a snapshot of ids, each checked again before its call, and a
// handler that throws is logged without stopping the others.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace execute_events {
void ReportFailure(Component* c, const char* event, const std::string& what);
std::vector<ObjectId> ComponentIds(const SceneObject& go);
}  // namespace execute_events

class ExecuteEvents {
 public:
  // Whether `go` has an active, enabled component implementing H.
  template <class H>
  static bool CanHandle(const SceneObject* go) {
    if (!go) return false;
    for (auto& c : go->Components())
      if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
  }
  // The nearest of `go` and its ancestors that can handle H, or nullptr.
  template <class H>
  static SceneObject* GetEventHandler(SceneObject* go) {
    for (; go; go = go->Parent())
      if (CanHandle<H>(go)) return go;
    return nullptr;
  }
  // Calls `call` on every handler of H on `go`; returns whether there was one.
  template <class H>
  static bool Execute(SceneObject* go, const char* event, const std::function<void(H&)>& call) {
    if (!go) return false;
    bool any = false;
    for (ObjectId id : execute_events::ComponentIds(*go)) {
      auto* c = dynamic_cast<Component*>(Object::Resolve(id));
      auto* h = dynamic_cast<H*>(c);
      if (!h || !c->IsActiveAndEnabled()) continue;
      any = true;
      try {
        call(*h);
      } catch (const std::exception& e) {
        execute_events::ReportFailure(c, event, e.what());
      } catch (...) {
        execute_events::ReportFailure(c, event, "unknown error");
      }
    }
    return any;
  }
  // Execute on the nearest handler up from `root`; returns the object that handled it.
  template <class H>
  static SceneObject* ExecuteHierarchy(SceneObject* root, const char* event,
                                       const std::function<void(H&)>& call) {
    SceneObject* target = GetEventHandler<H>(root);
    if (target) Execute<H>(target, event, call);
    return target;
  }
};

}  // namespace engine

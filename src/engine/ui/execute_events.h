#pragma once
// Delivery of one event to the handlers of one object, or to the nearest ancestor that has
// one. Handlers are called over a snapshot of ids, each checked again before its call, and a
// handler that throws a host exception is logged without stopping the others (anything else
// goes on up: a Lua error is never swallowed here).
#include <functional>
#include <string>
#include <vector>
#include "engine/core/foreign_exception.h"

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/weak_ref.h"

namespace engine {

namespace execute_events {
// `id` names the handler, which may have destroyed itself before throwing.
void ReportFailure(ObjectId id, const char* event, const std::string& what);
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
        execute_events::ReportFailure(id, event, e.what());
      } catch (...) {
        if (HandlingForeignException()) throw;
        execute_events::ReportFailure(id, event, "unknown error");
      }
    }
    return any;
  }
  // Execute on the nearest handler up from `root`; returns the object that handled it, as a
  // weak reference since the handler may destroy it.
  template <class H>
  static WeakRef<SceneObject> ExecuteHierarchy(SceneObject* root, const char* event,
                                               const std::function<void(H&)>& call) {
    WeakRef<SceneObject> target = GetEventHandler<H>(root);
    if (SceneObject* go = target.Get()) Execute<H>(go, event, call);
    return target;
  }
};

}  // namespace engine

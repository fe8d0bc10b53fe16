/*
 * Supports event delivery with a snapshot of an object's component ids, taken in component order,
 * and with the log line for a handler that failed.
 */
#include "engine/ui/execute_events.h"

#include "engine/core/component_registry.h"
#include "engine/log/log.h"

namespace engine::execute_events {

void ReportFailure(ObjectId id, const char* event, const std::string& what) {
  // If the id no longer resolves to a component, both names fall back to fixed words.
  auto* c = dynamic_cast<Component*>(Object::Resolve(id));
  std::string cls = c && c->Class() ? c->Class()->Name() : std::string("component");
  std::string name = c ? c->Name() : std::string("(destroyed)");
  Log::Error(std::string(event) + " of " + cls + " on " + name + ": " + what);
}

std::vector<ObjectId> ComponentIds(const SceneObject& go) {
  std::vector<ObjectId> ids;
  ids.reserve(go.Components().size());
  for (auto& c : go.Components()) ids.push_back(c->Id());
  return ids;
}

}  // namespace engine::execute_events

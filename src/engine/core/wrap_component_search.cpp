// Script face of the component searches by class name below and above an object:
// GetComponentInChildren, GetComponentsInChildren and GetComponentInParent, on scene objects
// and on components alike. Inactive objects are skipped with their subtrees unless asked.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "lua/class_builder.h"
#include "lua/lua_error.h"

namespace {

using engine::Component;
using engine::SceneObject;

// Returns its argument unchanged when the class is registered, so a caller can wrap the name in
// place. An unknown name throws with the script member's name in front, which keeps a misspelled
// class from looking like a search that found nothing.
const std::string& KnownClass(const std::string& member, const std::string& className) {
  if (!engine::ComponentRegistry::Instance().Find(className))
    throw lua::ConversionError(member + ": no component class named " + className);
  return className;
}

// Pre-order, this object first; stops after the first match when `first`.
void Collect(const SceneObject& o, const std::string& cls, bool inactive, bool first,
             std::vector<Component*>& out) {
  // The starting object is tested as well, so a search from an inactive object finds nothing
  // unless inactive ones are asked for. Returning here also cuts off the whole subtree.
  if (!inactive && !o.ActiveInHierarchy()) return;
  for (const auto& c : o.Components()) {
    // A component without a class entry is passed over, as the null test must come before IsA. IsA
    // lets derived classes match.
    if (c->Class() && c->Class()->IsA(cls)) {
      out.push_back(c.get());
      // This leaves just the current level of the recursion; the callers further up stop through
      // the test of `out` in their child loops.
      if (first) return;
    }
  }
  for (const auto& ch : o.Children()) {
    // `out` is shared by the whole recursion, so a match found in an earlier child's subtree ends
    // the loop before the next sibling is entered. It must be empty at the first call, or no child
    // would be searched.
    if (first && !out.empty()) return;
    Collect(*ch, cls, inactive, first, out);
  }
}

Component* InChildren(const SceneObject& o, const std::string& cls, std::optional<bool> inactive) {
  std::vector<Component*> out;
  // An omitted includeInactive counts as false. With `first` set the vector ends up with one entry
  // at most, and an empty one becomes null.
  Collect(o, KnownClass("GetComponentInChildren", cls), inactive.value_or(false), true, out);
  return out.empty() ? nullptr : out.front();
}

std::vector<Component*> AllInChildren(const SceneObject& o, const std::string& cls,
                                      std::optional<bool> inactive) {
  std::vector<Component*> out;
  // With `first` false both early exits are off, so the walk covers each subtree it may enter and
  // keeps the pre-order of the results.
  Collect(o, KnownClass("GetComponentsInChildren", cls), inactive.value_or(false), false, out);
  return out;
}

Component* InParent(const SceneObject& o, const std::string& cls) {
  // Called for its exception alone, once before the walk, so an unknown class is an error even if
  // no ancestor could have matched.
  KnownClass("GetComponentInParent", cls);
  // Begins at the object itself, so its own component wins over one on an ancestor. Unlike the
  // downward searches, this loop makes no test of the active state.
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (Component* c = p->GetComponent(cls)) return c;
  return nullptr;
}

}  // namespace

// Adds the searches to the script classes "GameObject" and "Component", whose other members are
// bound in wrap_scene_object.cpp and wrap_object.cpp. Both sets end in the same three helpers, so
// a change to a search rule belongs there and reaches both classes.
VUZ_LUA_BINDING(ComponentSearch) {
  lua::Class<SceneObject>("GameObject")
      .Method("GetComponentInChildren",
              [](SceneObject& o, const std::string& cls, std::optional<bool> in) {
                return InChildren(o, cls, in);
              })
      .Params({"className", "includeInactive"})
      .Doc(
          "The first component of class `className` (or a class derived from it) on this object "
          "or below it, pre-order; nil when none. Inactive objects and their subtrees are skipped "
          "unless includeInactive. An unknown class name raises an error.")
      .ClassByName("className")
      .Method("GetComponentsInChildren",
              [](SceneObject& o, const std::string& cls, std::optional<bool> in) {
                return AllInChildren(o, cls, in);
              })
      .Params({"className", "includeInactive"})
      .Doc(
          "Every component of class `className` on this object and below it, pre-order, as an "
          "array (empty when none); inactive subtrees are skipped unless includeInactive. An "
          "unknown class name raises an error.")
      .ClassByName("className", true)
      .Method("GetComponentInParent",
              [](SceneObject& o, const std::string& cls) { return InParent(o, cls); })
      .Params({"className"})
      .Doc(
          "The first component of class `className` on this object or its nearest ancestor that "
          "has one; nil when none. An unknown class name raises an error.")
      .ClassByName("className");
  // The component versions differ only in their start: they search from the owning object, so the
  // component they are called on can itself be the result.
  lua::Class<Component>("Component")
      .Method("GetComponentInChildren",
              [](Component& c, const std::string& cls, std::optional<bool> in) {
                return InChildren(c.GetGameObject(), cls, in);
              })
      .Params({"className", "includeInactive"})
      .Doc("As GameObject:GetComponentInChildren, from this component's object.")
      .ClassByName("className")
      .Method("GetComponentsInChildren",
              [](Component& c, const std::string& cls, std::optional<bool> in) {
                return AllInChildren(c.GetGameObject(), cls, in);
              })
      .Params({"className", "includeInactive"})
      .Doc("As GameObject:GetComponentsInChildren, from this component's object.")
      .ClassByName("className", true)
      .Method("GetComponentInParent",
              [](Component& c, const std::string& cls) { return InParent(c.GetGameObject(), cls); })
      .Params({"className"})
      .Doc("As GameObject:GetComponentInParent, from this component's object.")
      .ClassByName("className");
}

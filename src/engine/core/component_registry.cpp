/*
 * Keeps the component classes and answers lookups by name and by type. Add files a class in both
 * maps, and Register then fills in its factory and fields through the returned reference. Base
 * classes are stored as types and looked up on each call, so a class may register before its base.
 */
#include "engine/core/component_registry.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/ui_transform.h"
#include "engine/log/log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
  // Created on first use, because registrations run during static initialization in no fixed order
  // across source files. It is never deleted, so lookups still work at exit.
  static ComponentRegistry* r = new ComponentRegistry();
  return *r;
}

ComponentClass& ComponentRegistry::Add(std::string name, std::type_index type,
                                       std::type_index base) {
  auto cls = std::make_unique<ComponentClass>();
  cls->name_ = name;
  cls->type_ = type;
  cls->base_ = base;
  ComponentClass* raw = cls.get();
  if (byName_.count(name)) {
    // The first registration stays: components and files already point at it.
    Log::Error("component class registered twice: " + name);
    // A different type under a taken name can still be found by type; the same type registered
    // again keeps its first entry.
    if (!byType_.count(type)) byType_[type] = raw;
    rejected_.push_back(std::move(cls));
    return *raw;
  }
  byName_[name] = std::move(cls);
  // A type registered under a second name is found by type as the later one.
  byType_[type] = raw;
  return *raw;
}

const ComponentClass* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentClass* ComponentRegistry::FindByType(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentClass*> ComponentRegistry::All() const {
  std::vector<const ComponentClass*> out;
  for (const auto& [name, cls] : byName_) out.push_back(cls.get());
  // The map has no stable order, so sorting makes the result repeatable.
  std::sort(out.begin(), out.end(),
            [](const ComponentClass* a, const ComponentClass* b) { return a->Name() < b->Name(); });
  return out;
}

const ComponentClass* ComponentClass::Base() const {
  return ComponentRegistry::Instance().FindByType(base_);
}

bool ComponentClass::IsA(std::string_view name) const {
  // The walk ends at the first base that is not registered, even if a registered class lies beyond
  // it.
  for (const ComponentClass* c = this; c; c = c->Base())
    if (c->name_ == name) return true;
  return false;
}

std::vector<const FieldInfo*> ComponentClass::AllFields() const {
  std::vector<const ComponentClass*> chain;
  // Inserting at the front puts bases first: UiTransform gives Component, Transform, UiTransform.
  for (const ComponentClass* c = this; c; c = c->Base()) chain.insert(chain.begin(), c);
  std::vector<const FieldInfo*> out;
  for (auto* c : chain)
    for (auto& f : c->fields_) out.push_back(&f);
  return out;
}

const FieldInfo* ComponentClass::FindField(std::string_view name) const {
  // Searches from the derived class up, so its field wins over a base field of the same name,
  // while AllFields lists both.
  for (const ComponentClass* c = this; c; c = c->Base())
    for (auto& f : c->fields_)
      if (f.name == name) return &f;
  return nullptr;
}

// No class is registered for void, so Base() gives nullptr here and ends every walk.
VUZ_REGISTER_COMPONENT(Component, void) {}
VUZ_REGISTER_COMPONENT(Transform, Component) {}
VUZ_REGISTER_COMPONENT(UiTransform, Transform) {}

}  // namespace engine

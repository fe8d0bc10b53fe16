/*
 * Collects class registrations and finds the script class of a C++ type or engine object. Classes
 * may arrive in any order, so base links and depths wait for Resolve. Object lookups are cached by
 * dynamic type until Resolve finds new classes.
 */
#include "lua/class_info.h"

#include "engine/core/object.h"
#include "engine/log/log.h"

namespace lua {

// The same name and kind returns the existing Member, so overloads gather in it; another kind
// replaces it, so a property "x" registered after a method "x" is the one that stays.
Member& ClassInfo::AddMember(const std::string& n, Member::Kind k) {
  bool isStatic = k == Member::Kind::Static || k == Member::Kind::StaticProperty;
  auto& map = isStatic ? statics : members;
  auto& slot = map[n];
  if (!slot || slot->kind != k) {
    slot = std::make_unique<Member>();
    slot->kind = k;
    slot->name = n;
    slot->owner = this;
  }
  return *slot;
}

ClassRegistry& ClassRegistry::Instance() {
  static ClassRegistry* r = new ClassRegistry();
  return *r;
}

ClassInfo& ClassRegistry::Add(std::string name, std::type_index type) {
  auto it = byType_.find(type);
  // A known type keeps its first name. Static classes all carry typeid(void), so they are never
  // filed by type.
  if (it != byType_.end() && type != typeid(void)) return *it->second;
  auto info = std::make_unique<ClassInfo>();
  info->name = std::move(name);
  info->type = type;
  ClassInfo* raw = info.get();
  classes_.push_back(std::move(info));
  if (type != typeid(void)) byType_[type] = raw;
  return *raw;
}

const ClassInfo* ClassRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::FindByName(const std::string& name) const {
  for (auto& c : classes_)
    if (c->name == name || c->FullName() == name) return c.get();
  return nullptr;
}

void ClassRegistry::Resolve() {
  if (resolved_ == classes_.size()) return;
  for (auto& c : classes_) {
    if (c->baseType == typeid(void) || c->base) continue;
    auto it = byType_.find(c->baseType);
    if (it == byType_.end()) {
      engine::Log::Warning("Lua binding: the base class of " + c->name + " is not registered");
      continue;
    }
    c->base = it->second;
  }
  // Depths wait until all links are set, since a base can be registered after its derived class.
  for (auto& c : classes_) {
    c->depth = 0;
    for (const ClassInfo* b = c->base; b; b = b->base) ++c->depth;
  }
  byDynamicType_.clear();
  resolved_ = classes_.size();
}

const ClassInfo* ClassRegistry::ClassOfObject(engine::Object* object) {
  // `object` must not be null. Among matching bases the deepest wins, so depth 2 beats depth 1,
  // and a failed search is cached as null.
  std::type_index dyn = typeid(*object);
  auto hit = byDynamicType_.find(dyn);
  if (hit != byDynamicType_.end()) return hit->second;
  Resolve();
  const ClassInfo* best = nullptr;
  if (auto exact = byType_.find(dyn);
      exact != byType_.end() && exact->second->kind == ClassInfo::Kind::Object) {
    best = exact->second;
  } else {
    // An unregistered class crosses as its nearest registered base.
    for (auto& c : classes_)
      if (c->kind == ClassInfo::Kind::Object && c->isInstance && c->isInstance(object) &&
          (!best || c->depth > best->depth))
        best = c.get();
  }
  byDynamicType_[dyn] = best;
  return best;
}

// The result lets a static initialiser run the binder at load.
bool Bindings::Add(Binder binder) {
  binder();
  return true;
}

}  // namespace lua

/*
 * Runs queued binders to build the set of script classes, then fills in members and base links on
 * demand. The declaring run and the later member run must land on the same ClassInfo, so Add looks
 * an existing one up by C++ type, or by name and binder for static classes. Resolve turns base
 * types into pointers and depths, which Complete walks and ClassOfObject compares.
 */
#include "lua/class_info.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/log/log.h"

namespace lua {

Member& ClassInfo::AddMember(std::string_view n, Member::Kind k) {
  bool isStatic = k == Member::Kind::Static || k == Member::Kind::StaticProperty;
  auto& map = isStatic ? statics : members;
  auto& slot = map[std::string(n)];
  // A repeated name of the same kind gets the existing member back, so its overloads pile up; a
  // different kind replaces the member and destroys what it held.
  if (!slot || slot->kind != k) {
    slot = std::make_unique<Member>();
    slot->kind = k;
    slot->name = n;
    slot->owner = this;
  }
  return *slot;
}

namespace {

// Binders added before the registry is first used (during the libraries' static set-up).
std::vector<Bindings::Binder>& Pending() {
  static std::vector<Bindings::Binder> pending;
  return pending;
}

}  // namespace

ClassRegistry& ClassRegistry::Instance() {
  static ClassRegistry* r = [] {
    auto* made = new ClassRegistry();
    // Must be set before the binders run: they ask for Registering(), which would otherwise
    // re-enter Instance() while its static is still being initialised.
    made_ = made;
    for (Binder b : Pending()) made->Declare(b);
    Pending().clear();
    Pending().shrink_to_fit();
    return made;
  }();
  return *r;
}

ClassInfo& ClassRegistry::Add(std::string name, std::type_index type) {
  ClassInfo* found = nullptr;
  if (type != typeid(void)) {
    auto it = byType_.find(type);
    if (it != byType_.end()) found = it->second;
  } else if (running_ >= 0 && !Bindings::declaring_) {
    // A static class has no type of its own: the binder that declared it finds it by name.
    for (auto& c : classes_)
      if (c->type == typeid(void) && c->name == name && !c->binders.empty() &&
          c->binders.front() == running_)
        found = c.get();
  }
  if (!found) {
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->type = type;
    found = info.get();
    classes_.push_back(std::move(info));
    if (type != typeid(void)) byType_[type] = found;
  }
  auto& binders = found->binders;
  if (running_ >= 0 && std::find(binders.begin(), binders.end(), running_) == binders.end())
    binders.push_back(running_);
  return *found;
}

void ClassRegistry::Declare(Binder binder) {
  binders_.push_back(binder);
  completed_.push_back(0);
  RunBinder(binders_.size() - 1, true);
}

void ClassRegistry::RunBinder(size_t index, bool declaring) {
  if (!declaring) completed_[index] = 1;  // first: a binder may need its own classes
  // Saved and restored because a binder can trigger another one through Complete, and must find
  // its own index and mode again afterwards.
  int running = running_;
  bool wasDeclaring = Bindings::declaring_;
  running_ = static_cast<int>(index);
  Bindings::declaring_ = declaring;
  binders_[index]();
  running_ = running;
  Bindings::declaring_ = wasDeclaring;
}

void ClassRegistry::Complete(const ClassInfo* cls) {
  Resolve();
  for (const ClassInfo* c = cls; c; c = c->base)
    for (int b : c->binders)
      if (!completed_[static_cast<size_t>(b)]) RunBinder(static_cast<size_t>(b), false);
}

void ClassRegistry::CompleteAll() {
  for (size_t b = 0; b < binders_.size(); ++b)
    if (!completed_[b]) RunBinder(b, false);
  Resolve();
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
  // Classes are only added, so an unchanged count means there is nothing new to link.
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
  // Depths wait until the links are set: with C based on B and B on A, they come out as 2, 1 and
  // 0.
  for (auto& c : classes_) {
    c->depth = 0;
    for (const ClassInfo* b = c->base; b; b = b->base) ++c->depth;
  }
  // A cached answer may be a base of a class registered since.
  byDynamicType_.clear();
  resolved_ = classes_.size();
}

const ClassInfo* ClassRegistry::ClassOfObject(engine::Object* object) {
  // The object must not be null, as typeid reads its dynamic type.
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
  // Null is cached as well, for a type that no registered class matches.
  byDynamicType_[dyn] = best;
  return best;
}

bool Bindings::Add(Binder binder) {
  if (ClassRegistry::made_)
    ClassRegistry::made_->Declare(binder);  // a library loaded later
  else
    Pending().push_back(binder);
  // The value only gives the static in VUZ_LUA_BINDING an initialiser, which makes the call happen
  // at load.
  return true;
}

}  // namespace lua

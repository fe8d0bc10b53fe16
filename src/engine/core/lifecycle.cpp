#include "engine/core/lifecycle.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace engine {

const ComponentClass* Lifecycle::ClassOf(const Component* c) {
  return c->Class();
}

void Lifecycle::ReportFailure(const ComponentClass* cls, const char* callback, const char* what) {
  std::string name = cls ? cls->Name() : std::string("Component");
  Log::Error(name + "." + callback + " failed: " + what);
}

void Lifecycle::Add(List list, Component* c) {
  if (c->listIndex_[list] >= 0) return;
  c->listIndex_[list] = static_cast<int>(lists_[list].size());
  lists_[list].push_back(c);
}

void Lifecycle::Remove(List list, Component* c) {
  int i = c->listIndex_[list];
  if (i < 0) return;
  lists_[list][i] = nullptr;
  c->listIndex_[list] = -1;
  dirty_[list] = true;
}

void Lifecycle::Activate(Component* c) {
  if (c->destroying_) return;
  ObjectId id = c->Id();
  if (!c->awoken_) {
    c->awoken_ = true;
    Guarded(c, "Awake", [c] { c->Awake(); });
    // Awake may have destroyed the component or switched its object off again.
    if (Object::Resolve(id) != c || c->destroying_ || !c->GetGameObject().ActiveInHierarchy())
      return;
  }
  if (c->enabled_ && !c->onEnableCalled_) {
    c->onEnableCalled_ = true;
    if (!c->noUpdate_) Add(kUpdate, c);
    if (!c->noLate_) Add(kLate, c);
    if (!c->noFixed_) Add(kFixed, c);
    if (!c->noGui_) Add(kGui, c);
    if (!c->started_) Add(kStart, c);
    Guarded(c, "OnEnable", [c] { c->OnEnable(); });
  }
}

void Lifecycle::Deactivate(Component* c) {
  if (!c->onEnableCalled_) return;
  c->onEnableCalled_ = false;
  for (int l = 0; l < kListCount; ++l) Remove(static_cast<List>(l), c);
  Guarded(c, "OnDisable", [c] { c->OnDisable(); });
}

void Lifecycle::Forget(Component* c) {
  for (int l = 0; l < kListCount; ++l) Remove(static_cast<List>(l), c);
  c->onEnableCalled_ = false;
}

void Lifecycle::OnEnabledChanged(Component* c) {
  if (!c->GetGameObject().ActiveInHierarchy()) return;
  if (c->enabled_) {
    Activate(c);
  } else {
    Deactivate(c);
  }
}

template <class F>
void Lifecycle::Run(List list, F&& call) {
  auto& v = lists_[list];
  ++iterating_[list];
  // Components added while running wait for the next pass. A callback may destroy any
  // component, itself included: its entry turns null, so it is read again before each use.
  size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    if (Component* c = v[i]) call(c, i);
  }
  --iterating_[list];
  if (iterating_[list] == 0 && dirty_[list]) {
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r) {
      if (v[r]) {
        v[r]->listIndex_[list] = static_cast<int>(w);
        v[w++] = v[r];
      }
    }
    v.resize(w);
    dirty_[list] = false;
  }
}

void Lifecycle::RunStarts() {
  Run(kStart, [this](Component* c, size_t) {
    Remove(kStart, c);
    if (c->started_) return;
    c->started_ = true;
    Guarded(c, "Start", [c] { c->Start(); });
  });
}

// The base callbacks mark the component as not needing their list; it is dropped then,
// unless the callback destroyed it (its entry is null by now).
void Lifecycle::RunFrameList(List list, void (Component::*callback)(), bool Component::*optedOut,
                             const char* name) {
  Run(list, [&](Component* c, size_t i) {
    if (!c->started_) return;  // starts first, on the next pass
    Guarded(c, name, [&] { (c->*callback)(); });
    if (lists_[list][i] == c && c->*optedOut) Remove(list, c);
  });
}

void Lifecycle::RunUpdate() {
  RunFrameList(kUpdate, &Component::Update, &Component::noUpdate_, "Update");
}
void Lifecycle::RunLateUpdate() {
  RunFrameList(kLate, &Component::LateUpdate, &Component::noLate_, "LateUpdate");
}
void Lifecycle::RunFixedUpdate() {
  RunFrameList(kFixed, &Component::FixedUpdate, &Component::noFixed_, "FixedUpdate");
}
void Lifecycle::RunGui() {
  RunFrameList(kGui, &Component::OnGUI, &Component::noGui_, "OnGUI");
}

size_t Lifecycle::Count(List list) const {
  return std::count_if(lists_[list].begin(), lists_[list].end(),
                       [](Component* c) { return c != nullptr; });
}

}  // namespace engine

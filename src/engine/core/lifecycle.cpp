#include "engine/core/lifecycle.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/foreign_exception.h"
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

int& Lifecycle::PositionOf(List list, const Component* c) {
  auto& p = positions_[list];
  uint32_t slot = c->Id().slot;
  if (slot >= p.size()) p.resize(slot + 1 + slot / 2, -1);
  return p[slot];
}

void Lifecycle::Add(List list, Component* c) {
  int& at = PositionOf(list, c);
  if (at >= 0) return;
  at = static_cast<int>(lists_[list].size());
  lists_[list].push_back(c);
  c->listed_ = true;
}

void Lifecycle::Remove(List list, Component* c) {
  int& at = PositionOf(list, c);
  if (at < 0) return;
  lists_[list][at] = nullptr;
  at = -1;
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
    if (c->started_)
      AddToFrameLists(c);
    else
      Add(kStart, c);
    Guarded(c, "OnEnable", [c] { c->OnEnable(); });
  }
}

void Lifecycle::AddToFrameLists(Component* c) {
  if (!c->noUpdate_) Add(kUpdate, c);
  if (!c->noLate_) Add(kLate, c);
  if (!c->noFixed_) Add(kFixed, c);
  if (!c->noGui_) Add(kGui, c);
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
  c->listed_ = false;
}

void Lifecycle::OnEnabledChanged(Component* c) {
  if (!c->GetGameObject().ActiveInHierarchy()) return;
  if (c->enabled_) {
    Activate(c);
  } else {
    Deactivate(c);
  }
}

void Lifecycle::Compact(List list) {
  auto& v = lists_[list];
  size_t w = 0;
  for (size_t r = 0; r < v.size(); ++r) {
    if (v[r]) {
      positions_[list][v[r]->Id().slot] = static_cast<int>(w);
      v[w++] = v[r];
    }
  }
  v.resize(w);
  dirty_[list] = false;
}

template <class F>
void Lifecycle::Run(List list, F&& call) {
  auto& v = lists_[list];
  ++iterating_[list];
  // Components added while running wait for the next pass. A callback may destroy any
  // component, itself included: its entry turns null, so it is read again before each use.
  size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    if (Component* c = v[i]) call(c);
  }
  --iterating_[list];
  if (iterating_[list] == 0 && dirty_[list]) Compact(list);
}

// A component takes part in the frame lists from its Start on, unless Start destroyed or
// disabled it (enabling it again enters them then).
void Lifecycle::RunStarts() {
  Run(kStart, [this](Component* c) {
    Remove(kStart, c);
    if (c->started_) return;
    c->started_ = true;
    ObjectId id = c->Id();
    Guarded(c, "Start", [c] { c->Start(); });
    if (Object::Resolve(id) == c && c->onEnableCalled_ && !c->destroying_) AddToFrameLists(c);
  });
}

// One pass over a frame list: each entry is called directly. The loop sits inside the try, so
// the pass pays nothing per entry for the guard; an exception ends the inner loop, is logged
// with the class read before the call (the callback may have destroyed the component), and
// the pass goes on with the next entry. Entries are read through the vector each time: a
// callback may add to the list (after `n`) or null any entry.
template <void (Component::*kCallback)()>
void Lifecycle::RunFrameList(List list, const char* name) {
  auto& v = lists_[list];
  ++iterating_[list];
  const size_t n = v.size();
  size_t i = 0;
  while (i < n) {
    const ComponentClass* cls = nullptr;
    try {
      for (; i < n; ++i) {
        if (Component* c = v[i]) {
          cls = c->class_;
          (c->*kCallback)();
        }
      }
    } catch (const std::exception& e) {
      ReportFailure(cls, name, e.what());
      ++i;
    } catch (...) {
      if (::engine::HandlingForeignException()) throw;
      ReportFailure(cls, name, "unknown error");
      ++i;
    }
  }
  --iterating_[list];
  if (iterating_[list] == 0 && dirty_[list]) Compact(list);
}

void Lifecycle::RunUpdate() {
  RunFrameList<&Component::Update>(kUpdate, "Update");
}
void Lifecycle::RunLateUpdate() {
  RunFrameList<&Component::LateUpdate>(kLate, "LateUpdate");
}
void Lifecycle::RunFixedUpdate() {
  RunFrameList<&Component::FixedUpdate>(kFixed, "FixedUpdate");
}
void Lifecycle::RunGui() {
  RunFrameList<&Component::OnGUI>(kGui, "OnGUI");
}

size_t Lifecycle::Count(List list) const {
  return std::count_if(lists_[list].begin(), lists_[list].end(),
                       [](Component* c) { return c != nullptr; });
}

}  // namespace engine

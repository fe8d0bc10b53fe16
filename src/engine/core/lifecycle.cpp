#include "engine/core/lifecycle.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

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
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    if (c->destroying_ || !c->GetGameObject().ActiveInHierarchy()) return;
  }
  if (c->enabled_ && !c->onEnableCalled_) {
    c->onEnableCalled_ = true;
    if (!c->noUpdate_) Add(kUpdate, c);
    if (!c->noLate_) Add(kLate, c);
    if (!c->noFixed_) Add(kFixed, c);
    if (!c->noGui_) Add(kGui, c);
    if (!c->started_) Add(kStart, c);
    c->OnEnable();
  }
}

void Lifecycle::Deactivate(Component* c) {
  if (!c->onEnableCalled_) return;
  c->onEnableCalled_ = false;
  for (int l = 0; l < kListCount; ++l) Remove(static_cast<List>(l), c);
  c->OnDisable();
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
  // Components added while running wait for the next pass.
  size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = v[i];
    if (c) call(c);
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
  Run(kStart, [this](Component* c) {
    Remove(kStart, c);
    if (c->started_) return;
    c->started_ = true;
    c->Start();
  });
}

void Lifecycle::RunUpdate() {
  Run(kUpdate, [this](Component* c) {
    if (!c->started_) return;  // starts first, on the next pass
    c->Update();
    if (c->noUpdate_) Remove(kUpdate, c);
  });
}

void Lifecycle::RunLateUpdate() {
  Run(kLate, [this](Component* c) {
    if (!c->started_) return;  // starts first, on the next pass
    c->LateUpdate();
    if (c->noLate_) Remove(kLate, c);
  });
}

void Lifecycle::RunFixedUpdate() {
  Run(kFixed, [this](Component* c) {
    if (!c->started_) return;  // starts first, on the next pass
    c->FixedUpdate();
    if (c->noFixed_) Remove(kFixed, c);
  });
}

void Lifecycle::RunGui() {
  Run(kGui, [this](Component* c) {
    c->OnGUI();
    if (c->noGui_) Remove(kGui, c);
  });
}

size_t Lifecycle::Count(List list) const {
  return std::count_if(lists_[list].begin(), lists_[list].end(),
                       [](Component* c) { return c != nullptr; });
}

}  // namespace engine

/*
 * Connects a component to the engine services that act on it: the lifecycle, which keeps the frame
 * lists, and the routine runner, which files routines under the component's id. Flags on the
 * component record its state, and the lifecycle is told after a flag changes. Once destruction has
 * begun, new routines and messages are refused.
 */
#include "engine/core/component.h"

#include "engine/core/component_slabs.h"
#include "engine/core/lifecycle.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace engine {

Component::Component() = default;

void* Component::operator new(size_t size) {
  return ComponentSlabs::Allocate(size);
}
void Component::operator delete(void* p, size_t size) {
  // The size must be the one given to Allocate, since it picks the free list: 100 bytes means the
  // 104-byte blocks both times.
  ComponentSlabs::Free(p, size);
}

// A component can go without passing through Destroy (its object freed by a template's
// owner, say): its routines and list entries must not outlive it.
Component::~Component() {
  // Without a current engine there are no routines or lists to leave.
  if (!Engine::HasCurrent()) return;
  Engine& e = Engine::Current();
  e.Routines().StopAll(Id());
  if (listed_) e.GetLifecycle().Forget(this);
}

Transform& Component::GetTransform() const {
  return owner_->GetTransform();
}
const std::string& Component::Name() const {
  return owner_->Name();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A component outside a scene only stores the flag. It is set before this call, so callbacks
  // already see the new state.
  if (owner_ && owner_->InScene() && Engine::HasCurrent())
    Engine::Current().GetLifecycle().OnEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->ActiveInHierarchy() && !destroying_;
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  // Destruction stops the routines before it calls OnDestroy, so that callback must not start new
  // ones.
  if (destroying_) return {};
  return Engine::Current().Routines().Start(Id(), std::move(routine), std::move(name));
}

RoutineHandle Component::StartRoutine(std::string_view name) {
  Routine r = MakeNamedRoutine(name);
  if (!r.Valid()) {
    Log::Error("no routine named " + std::string(name) + " on " + Name());
    return {};
  }
  return StartRoutine(std::move(r), std::string(name));
}

bool Component::SendMessage(std::string_view name) {
  if (destroying_) return false;
  // An operation hides a routine of the same name.
  if (ReceiveMessage(name)) return true;
  Routine r = MakeNamedRoutine(name);
  // Unlike StartRoutine by name, an unknown name is not logged; the caller gets false.
  if (!r.Valid()) return false;
  StartRoutine(std::move(r), std::string(name));
  return true;
}

void Component::StopRoutine(RoutineHandle handle) {
  Engine::Current().Routines().Stop(handle);
}

void Component::StopRoutine(std::string_view name) {
  Engine::Current().Routines().StopByName(Id(), name);
}

void Component::StopAllRoutines() {
  Engine::Current().Routines().StopAll(Id());
}

// The base callbacks take the component off their list the first time they run (for a
// class whose override NoteFrameCallbacksOf could not see).
void Component::LeaveFrameList(int list) {
  if (Engine::HasCurrent())
    Engine::Current().GetLifecycle().OptOut(static_cast<Lifecycle::List>(list), this);
}
void Component::Update() {
  // An override must not call this base version: it would set the flag and take the component off
  // the update list. The same holds for the three callbacks below.
  noUpdate_ = true;
  LeaveFrameList(Lifecycle::kUpdate);
}
void Component::LateUpdate() {
  noLate_ = true;
  LeaveFrameList(Lifecycle::kLate);
}
void Component::FixedUpdate() {
  noFixed_ = true;
  LeaveFrameList(Lifecycle::kFixed);
}
void Component::OnGUI() {
  noGui_ = true;
  LeaveFrameList(Lifecycle::kGui);
}

}  // namespace engine

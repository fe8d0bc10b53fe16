#pragma once
// A behaviour attached to a scene object and driven by the engine's callbacks.
// Callbacks run in the frame order of engine::Loop. A component is on the list of a frame,
// late-frame, physics-step or GUI callback only when its class overrides it, so components
// that do not cost nothing per frame.
#include <concepts>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {

class SceneObject;
class Transform;
class ComponentClass;
struct Collision2D;

class Component : public Object {
 public:
  Component();
  ~Component() override;
  // Components live in ComponentSlabs (see there); over-aligned ones on the heap.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
  static void* operator new(size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  static void operator delete(void* p, size_t, std::align_val_t align) {
    ::operator delete(p, align);
  }

  SceneObject& GetGameObject() const { return *owner_; }
  Transform& GetTransform() const;
  const std::string& Name() const;
  // The registered class of this component, or nullptr for unregistered ones.
  const ComponentClass* Class() const { return class_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool Awoken() const { return awoken_; }
  bool Destroying() const { return destroying_; }

  // Timed routines owned by this component; they end when it is destroyed or its object
  // leaves the active hierarchy (disabling the component alone keeps them).
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  RoutineHandle StartRoutine(std::string_view name);  // a routine registered by name
  void StopRoutine(RoutineHandle handle);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

  // The engine's message sending by name: runs the operation `name` that this class answers
  // by name (ReceiveMessage), or else starts its routine of that name (MakeNamedRoutine).
  // False when it has neither.
  bool SendMessage(std::string_view name);

  // Lifecycle callbacks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();
  virtual void OnGUI();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // A 2D contact of this object's collider began (delivered after the physics step). The
  // base marks the component as having none, so contacts skip it from then on.
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) { noCollision_ = true; }
  // Whether contacts are delivered to it: its class overrides OnCollisionEnter2D.
  bool HasCollisionCallback() const { return !noCollision_; }

  // Called once on a new instance of class C: the frame callbacks that C leaves as they are
  // here keep it off their lists from the start. A callback still Component's own has a
  // member pointer of Component; an override anywhere between gives one of that class. (An
  // override that cannot be seen from here, a private one, leaves its list the first time
  // the base callback runs.)
  template <class C>
  void NoteFrameCallbacksOf() {
    using Base = void (Component::*)();
    noUpdate_ = noUpdate_ || requires {
      { &C::Update } -> std::same_as<Base>;
    };
    noLate_ = noLate_ || requires {
      { &C::LateUpdate } -> std::same_as<Base>;
    };
    noFixed_ = noFixed_ || requires {
      { &C::FixedUpdate } -> std::same_as<Base>;
    };
    noGui_ = noGui_ || requires {
      { &C::OnGUI } -> std::same_as<Base>;
    };
    noCollision_ = noCollision_ || requires {
      { &C::OnCollisionEnter2D } -> std::same_as<void (Component::*)(const Collision2D&)>;
    };
  }

 protected:
  // The routine that StartRoutine(name) starts; an invalid Routine for unknown names.
  virtual Routine MakeNamedRoutine(std::string_view /*name*/) { return {}; }
  // Runs the operation of that name and answers true, or answers false for unknown names.
  virtual bool ReceiveMessage(std::string_view /*name*/) { return false; }

 private:
  // The base callbacks take the component off that list.
  void LeaveFrameList(int list);

  friend class SceneObject;
  friend class Lifecycle;
  friend class ComponentClass;
  friend class Transform;
  friend class Destruction;
  friend class SceneFileBuilder;
  friend class SceneCopyBuilder;
  friend class SceneCopier;

  // Kept small (bit fields, list positions kept by the lists): a frame list walks the
  // components one after the other, and a derived class's own fields then share the
  // component's first cache line.
  SceneObject* owner_ = nullptr;
  const ComponentClass* class_ = nullptr;
  bool enabled_ : 1 = true;
  bool awoken_ : 1 = false;
  bool onEnableCalled_ : 1 = false;
  bool started_ : 1 = false;
  bool destroying_ : 1 = false;
  // Which per-frame lists the component stays off (its class keeps the base callback).
  bool noUpdate_ : 1 = false, noLate_ : 1 = false, noFixed_ : 1 = false, noGui_ : 1 = false;
  bool noCollision_ : 1 = false;  // and contact delivery
  bool listed_ : 1 = false;       // on some lifecycle list (the lists keep the positions)
};

}  // namespace engine

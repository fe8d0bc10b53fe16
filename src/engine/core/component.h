#pragma once
// A behaviour attached to a scene object and driven by the engine's callbacks.
// Callbacks run in the frame order of engine::Loop. The base versions of the frame,
// late-frame and physics-step callbacks take the component off that list the first time
// they run, so components that do not override them cost nothing per frame.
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
  // A 2D contact of this object's collider began (delivered after the physics step).
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}

 protected:
  // The routine that StartRoutine(name) starts; an invalid Routine for unknown names.
  virtual Routine MakeNamedRoutine(std::string_view /*name*/) { return {}; }
  // Runs the operation of that name and answers true, or answers false for unknown names.
  virtual bool ReceiveMessage(std::string_view /*name*/) { return false; }

 private:
  friend class SceneObject;
  friend class Lifecycle;
  friend class ComponentClass;
  friend class Transform;
  friend class Destruction;
  friend class SceneFileBuilder;
  friend class SceneCopyBuilder;
  friend class SceneCopier;

  SceneObject* owner_ = nullptr;
  const ComponentClass* class_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnableCalled_ = false;
  bool started_ = false;
  bool destroying_ = false;
  // Which per-frame lists the component has opted out of (base callback ran once).
  bool noUpdate_ = false, noLate_ = false, noFixed_ = false, noGui_ = false;
  // Positions in the lifecycle lists, or -1.
  int listIndex_[5] = {-1, -1, -1, -1, -1};
};

}  // namespace engine

#pragma once
// Test components: CoreProbe records every callback into a shared trace and can run an action
// from any of them (to make callbacks misbehave); CoreQuiet overrides no frame callback.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/weak_ref.h"

namespace coretest {

std::vector<std::string>& Trace();
// The trace joined with spaces, then cleared.
std::string TakeTrace();

}  // namespace coretest

class CoreProbe : public engine::Component {
 public:
  std::string label = "p";
  int number = 0;
  float ratio = 0;
  bool flag = false;
  std::vector<int> list;
  engine::WeakRef<engine::SceneObject> target;
  engine::WeakRef<CoreProbe> peer;
  engine::WeakRef<engine::Transform> place;
  // Runs after the callback of that name was recorded; it may destroy this component.
  std::function<void(CoreProbe&, std::string_view)> on;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnGUI() override { Note("OnGUI"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

 private:
  void Note(std::string_view callback);
};

class CoreQuiet : public engine::Component {
 public:
  int awakened = 0;
  void Awake() override { ++awakened; }
};

// A class derived from CoreProbe, to find components by a base class name.
class CoreProbeChild : public CoreProbe {};

#pragma once
// One running engine: the scene, its callback lists, routines, time, the main-thread queue
// and the hooks through which physics, tweens, input and rendering join the frame.
// Exactly one engine is current at a time (tests make a fresh one per test).
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/lifecycle.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/gui/gui.h"
#include "engine/loop/main_thread_queue.h"
#include "engine/loop/time.h"
#include "engine/routine/routine_scheduler.h"

namespace engine {

class FrameProfile;

struct EngineOptions {
  bool headless = true;  // fixed 1/60 s frames, no window
  double frameDelta = 1.0 / 60;
  // A window's frames as a replay repeats them (recordings): local reads settle by the next
  // frame and real time is the frames' own, as headless.
  bool repeatable = false;
};

// Points of the frame where other engine parts join (see Loop for the order).
enum class Phase { Input, PhysicsStep, Tweens, Render, EndOfFrame };

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  const EngineOptions& Options() const { return options_; }
  Scene& GetScene() { return scene_; }
  Lifecycle& GetLifecycle() { return lifecycle_; }
  RoutineScheduler& Routines() { return routines_; }
  MainThreadQueue& Queue() { return queue_; }
  TimeState& GetTime() { return time_; }
  GuiRecord& Gui() { return gui_; }

  int AddHook(Phase phase, std::function<void()> hook);
  void RemoveHook(int id);
  void RunHooks(Phase phase);

  // Frames: one, n, or as many as `seconds` of game time take (while game time stands still,
  // paused or scaled to zero, unscaled time counts instead, so the call always returns).
  void RunFrame();
  void RunFrames(int n);
  void RunSeconds(double seconds);

  // Pauses or resumes the application: game time stops, components hear OnApplicationPause.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  void DeferDestroy(Object* object);
  void FlushDestroyed();

  // Engine-wide state of a part that lives as long as this engine (input, event system,
  // tweens, physics, ...), made on first use; parts that need their engine get it.
  template <class T>
  T& Service() {
    auto& slot = services_[typeid(T)];
    if (!slot) {
      if constexpr (std::is_constructible_v<T, Engine&>)
        slot = std::make_shared<T>(*this);
      else
        slot = std::make_shared<T>();
    }
    return *static_cast<T*>(slot.get());
  }

  // Phase times of every frame go to `profile` (not owned; nullptr detaches). Off by default,
  // and then the loop reads no clock for it.
  void SetProfile(FrameProfile* profile) { profile_ = profile; }
  FrameProfile* Profile() const { return profile_; }

  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

 private:
  friend class Loop;
  struct Hook {
    int id;
    Phase phase;
    std::function<void()> fn;
    bool removed = false;
  };

  EngineOptions options_;
  TimeState time_;
  Lifecycle lifecycle_;
  RoutineScheduler routines_;
  MainThreadQueue queue_;
  GuiRecord gui_;
  // Boxed, so that a hook may add or remove hooks (itself too) while it runs.
  std::vector<std::unique_ptr<Hook>> hooks_;
  int nextHook_ = 1;
  int runningHooks_ = 0;
  std::vector<ObjectId> pendingDestroy_;
  bool paused_ = false;
  bool quit_ = false;
  FrameProfile* profile_ = nullptr;
  Engine* previous_ = nullptr;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  Scene scene_;  // last: its objects go first, while the rest still stands
};

}  // namespace engine

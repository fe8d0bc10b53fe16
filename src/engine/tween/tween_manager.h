#pragma once
// The running tweens of one engine, advanced by scaled game time in the frame's tween phase;
// a tween set independent of the time scale runs on unscaled time (a paused game's dialogs).
// Each tween names its target weakly: a tween whose target is gone is dropped without its
// completion. Tweens apply in creation order, so of several on one property the later wins.
// Completions run after the pass that finished them; tweens started from a completion join
// from the next frame. Killing with completion runs the completions at once (re-entrantly).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_property.h"

namespace engine {

class Engine;
class SceneObject;

using TweenId = uint64_t;  // 0 names no tween

class TweenManager {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The current engine's tweens.
  static TweenManager& Current();

  // A tween of `target`'s property towards `to`; the start value is read when it begins.
  // Returns 0 when the target does not have the property.
  TweenId Start(Object& target, TweenProperty property, TweenValue to, float duration);

  // Settings of a tween that has not finished; false when it has.
  bool SetEase(TweenId id, Ease ease, float overshoot = kDefaultOvershoot);
  bool SetDelay(TweenId id, float seconds);  // below zero counts as none
  bool SetSnapping(TweenId id, bool snapping);
  // Unscaled time instead of game time; it still stands while the application is paused.
  bool SetIndependentUpdate(TweenId id, bool independent);
  bool OnComplete(TweenId id, std::function<void()> completion);
  bool IsActive(TweenId id) const;

  // Kills the tweens of one target (or of every component of a scene object); with
  // `complete` each jumps to its end value and its completion runs first. Returns how many.
  int Kill(const Object& target, bool complete);
  int KillObject(const SceneObject& object, bool complete);
  bool KillTween(TweenId id, bool complete);
  int KillAll(bool complete);

  // `unscaled` drives the tweens independent of the time scale.
  void Advance(double seconds, double unscaled);
  void Advance(double seconds) { Advance(seconds, seconds); }
  int Count() const;

 private:
  struct Tween {
    TweenId id = 0;
    ObjectId target;
    ObjectId owner;  // the target's scene object, when it is a component
    TweenProperty property{};
    TweenValue from{}, to{};
    double duration = 0, delay = 0, elapsed = 0;
    Ease ease = kDefaultEase;
    float overshoot = kDefaultOvershoot;
    bool snapping = false, independent = false, started = false, dead = false;
    std::function<void()> completion;
  };

  Tween* Find(TweenId id);
  const Tween* Find(TweenId id) const;
  // The target, or nullptr once it (or its scene object) is gone.
  Object* TargetOf(const Tween& t) const;
  bool Begin(Tween& t, Object& target);
  void Apply(Tween& t, Object& target, double progress);
  void KillIds(const std::vector<TweenId>& ids, bool complete);
  void Sweep();
  static void RunCompletion(std::function<void()>& completion);

  Engine& engine_;
  int hook_ = 0;
  TweenId next_ = 1;
  int advancing_ = 0;
  std::vector<Tween> tweens_;  // in creation order
};

}  // namespace engine

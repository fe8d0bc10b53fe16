/*
 * Holds tweens in one vector and moves them forward from a hook in the engine's tween phase. A
 * tween is added by Start, adjusted by id, reads its start value once its delay is over, and is
 * then written to its target on each pass until done or killed. Ending only sets a dead flag,
 * which lookups treat as absent; Sweep erases the entries later, when no pass is walking the
 * vector. Completions are moved out of their tween before they run, since they may change the
 * vector.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/foreign_exception.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace engine {

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
  hook_ = engine_.AddHook(Phase::Tweens, [this] {
    const TimeState& time = engine_.GetTime();
    // Only the unscaled time is zeroed here while paused; the scaled delta is passed on as it is.
    Advance(time.deltaTime, engine_.Paused() ? 0 : time.unscaledDeltaTime);
  });
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() {
  return Engine::Current().Service<TweenManager>();
}

TweenId TweenManager::Start(Object& target, TweenProperty property, TweenValue to, float duration) {
  TweenValue probe;
  // The value read is thrown away: this only tests that the target has the property.
  if (!ReadTweenProperty(target, property, probe)) return 0;
  Tween t;
  t.id = next_++;
  t.target = target.Id();
  if (auto* c = dynamic_cast<Component*>(&target)) t.owner = c->GetGameObject().Id();
  t.property = property;
  t.to = to;
  // A negative, infinite or NaN duration becomes 0, which finishes on the first pass after the
  // delay.
  t.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  tweens_.push_back(std::move(t));
  return tweens_.back().id;
}

TweenManager::Tween* TweenManager::Find(TweenId id) {
  // Searches from the newest, as settings usually follow right after Start. The pointer holds only
  // until the vector grows or is swept.
  for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it)
    if (it->id == id) return it->dead ? nullptr : &*it;
  return nullptr;
}

const TweenManager::Tween* TweenManager::Find(TweenId id) const {
  return const_cast<TweenManager*>(this)->Find(id);
}

bool TweenManager::SetEase(TweenId id, Ease ease, float overshoot) {
  Tween* t = Find(id);
  if (!t) return false;
  t->ease = ease;
  t->overshoot = overshoot;
  return true;
}

bool TweenManager::SetDelay(TweenId id, float seconds) {
  Tween* t = Find(id);
  // Once started, the delay is left alone, yet the result is still true because the tween exists.
  if (!t || t->started) return t != nullptr;
  t->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  return true;
}

bool TweenManager::SetSnapping(TweenId id, bool snapping) {
  Tween* t = Find(id);
  if (t) t->snapping = snapping;
  return t != nullptr;
}

bool TweenManager::SetIndependentUpdate(TweenId id, bool independent) {
  Tween* t = Find(id);
  if (t) t->independent = independent;
  return t != nullptr;
}

bool TweenManager::OnComplete(TweenId id, std::function<void()> completion) {
  Tween* t = Find(id);
  if (t) t->completion = std::move(completion);
  return t != nullptr;
}

// Turns false as soon as the target is gone, even before a pass has marked the tween dead.
bool TweenManager::IsActive(TweenId id) const {
  const Tween* t = Find(id);
  return t && TargetOf(*t);
}

int TweenManager::Count() const {
  return int(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t.dead; }));
}

Object* TweenManager::TargetOf(const Tween& t) const {
  Object* o = Object::Resolve(t.target);
  if (!o) return nullptr;
  if (auto* c = dynamic_cast<Component*>(o); c && c->Destroying()) return nullptr;
  // Only tweens on components have an owner, and its id came from GetGameObject(), which is why
  // the static_cast holds.
  if (t.owner) {
    auto* go = static_cast<SceneObject*>(Object::Resolve(t.owner));
    if (!go || go->Destroying()) return nullptr;
  }
  return o;
}

bool TweenManager::Begin(Tween& t, Object& target) {
  t.started = true;
  return ReadTweenProperty(target, t.property, t.from);
}

void TweenManager::Apply(Tween& t, Object& target, double progress) {
  // At the end the curve is bypassed and k is exactly 1. Otherwise k may leave 0 to 1 for curves
  // that overshoot.
  float k = progress >= 1 ? 1.0f : Evaluate(t.ease, float(progress), t.overshoot);
  TweenValue v;
  for (int i = 0; i < 4; ++i) {
    v[i] = t.from[i] + (t.to[i] - t.from[i]) * k;
    if (t.snapping) v[i] = std::round(v[i]);
  }
  WriteTweenProperty(target, t.property, v);
}

// Takes the function out first, so the caller's copy is empty while the call runs. Standard
// exceptions are logged and stop here; a foreign one is rethrown.
void TweenManager::RunCompletion(std::function<void()>& completion) {
  std::function<void()> call = std::move(completion);
  completion = nullptr;
  if (!call) return;
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(std::string("tween completion failed: ") + e.what());
  } catch (...) {
    if (::engine::HandlingForeignException()) throw;
    Log::Error("tween completion failed");
  }
}

void TweenManager::Advance(double scaled, double unscaled) {
  // Written as a negated test so that NaN becomes 0 along with negative times.
  if (!(scaled >= 0)) scaled = 0;
  if (!(unscaled >= 0)) unscaled = 0;
  std::vector<std::function<void()>> finished;
  // While this is above zero Sweep does nothing, which keeps the indices and the reference `t`
  // valid.
  ++advancing_;
  // Tweens added by the setters below cannot appear: nothing here calls out to scripts.
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& t = tweens_[i];
    if (t.dead) continue;
    double dt = t.independent ? unscaled : scaled;
    Object* target = TargetOf(t);
    if (!target) {
      t.dead = true;  // dropped without its completion
      continue;
    }
    if (!t.started) {
      t.delay -= dt;
      if (t.delay > 1e-9) continue;
      if (!Begin(t, *target)) {
        t.dead = true;
        continue;
      }
      // With a delay of 0.5 and frames of 0.3, the second frame leaves the delay at -0.1, so the
      // tween begins 0.1 in.
      t.elapsed = -t.delay;  // the part of this frame past the delay
    } else {
      t.elapsed += dt;
    }
    // Durations come as floats (0.2f is a hair above 0.2): within 10 µs counts as done.
    double progress = t.elapsed >= t.duration - 1e-5 ? 1 : t.elapsed / t.duration;
    // A zero duration always gives progress 1 above, so it is never divided by.
    Apply(t, *target, progress);
    if (progress >= 1) {
      t.dead = true;
      finished.push_back(std::move(t.completion));
    }
  }
  --advancing_;
  Sweep();
  for (auto& c : finished) RunCompletion(c);
}

void TweenManager::KillIds(const std::vector<TweenId>& ids, bool complete) {
  for (TweenId id : ids) {
    Tween* t = Find(id);
    if (!t) continue;  // an earlier completion killed it already
    // Marked before the completion runs, so a kill made from inside it cannot find this tween and
    // complete it twice.
    t->dead = true;
    Object* target = TargetOf(*t);
    if (!complete || !target) continue;
    // A tween killed during its delay has no start value yet, and Apply needs one even for the
    // end.
    if (!t->started && !Begin(*t, *target)) continue;
    Apply(*t, *target, 1);
    std::function<void()> completion = std::move(t->completion);
    Sweep();  // `t` is not used past here: the completion may start or kill tweens
    RunCompletion(completion);
  }
  Sweep();
}

void TweenManager::Sweep() {
  if (advancing_ == 0) std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

int TweenManager::Kill(const Object& target, bool complete) {
  // Ids are collected first because completions can alter the vector during the kills. Tweens they
  // start are not in the list and live on.
  std::vector<TweenId> ids;
  for (auto& t : tweens_)
    if (!t.dead && t.target == target.Id()) ids.push_back(t.id);
  KillIds(ids, complete);
  // Counts the tweens matched at the start, including those an earlier completion killed
  // meanwhile.
  return int(ids.size());
}

int TweenManager::KillObject(const SceneObject& object, bool complete) {
  std::vector<TweenId> ids;
  // Matches tweens on the object itself as well as those on its components.
  for (auto& t : tweens_)
    if (!t.dead && (t.owner == object.Id() || t.target == object.Id())) ids.push_back(t.id);
  KillIds(ids, complete);
  return int(ids.size());
}

bool TweenManager::KillTween(TweenId id, bool complete) {
  if (!Find(id)) return false;
  KillIds({id}, complete);
  return true;
}

int TweenManager::KillAll(bool complete) {
  std::vector<TweenId> ids;
  for (auto& t : tweens_)
    if (!t.dead) ids.push_back(t.id);
  KillIds(ids, complete);
  return int(ids.size());
}

}  // namespace engine

/*
 * Runs a coroutine that ticks a list of shared timer entries at a fixed period of game time. Start
 * launches it with one second; each round of Repeat calls Run, which updates the targets and then
 * erases the entries marked for deletion. Removing or stopping an entry only sets a flag on it, so
 * both can be requested from inside a tick without disturbing the loop over the list.
 */
#include "scripting/timer_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/component_registry.h"
#include "engine/log/log.h"
#include "engine/loop/time.h"
#include "scripting/i_timer_behaviour.h"

namespace vuz {
namespace {
// StartTimer and StopTimer must use the same name, or the stop would not find the routine.
constexpr const char* kRunRoutine = "Run";
}  // namespace

void TimerManager::Start() {
  StartTimer(1);
}

// The test is written as !(value > 0) so that NaN is refused along with zero and negative values.
void TimerManager::StartTimer(float value) {
  // A refused value is not stored: Interval keeps naming the repetition that runs.
  if (!(value > 0)) {
    engine::Log::Error("StartTimer: the interval must be above 0 seconds");
    return;
  }
  interval = value;
  StartRoutine(Repeat(value), kRunRoutine);
}

engine::Routine TimerManager::Repeat(float value) {
  co_await engine::NextFrame();
  // Ticks are due at fixed points from the first one, so frame lengths never add drift.
  const double first = engine::Time::GameTime();
  for (int64_t n = 1;; ++n) {
    try {
      // Catching inside the loop keeps the repetition alive: a failed tick is logged and the next
      // one still comes.
      Run();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("TimerManager.Run: ") + e.what());
    }
    // With a first tick at 10.0 and a period of 1, a second tick that runs late at 11.03 waits
    // 0.97, so the third is due at 12.0 again.
    co_await engine::WaitForSeconds(first + double(n) * value - engine::Time::GameTime());
  }
}

void TimerManager::StopTimer() {
  StopRoutine(kRunRoutine);
}

// Entries match by pointer identity, not by className. The result points into the vector, so use
// it before the list changes.
std::shared_ptr<TimerInfo>* TimerManager::Find(const std::shared_ptr<TimerInfo>& info) {
  auto it = std::find(objects.begin(), objects.end(), info);
  return it == objects.end() ? nullptr : &*it;
}

void TimerManager::AddTimerEvent(const std::shared_ptr<TimerInfo>& info) {
  // An entry already listed is not added again, so it gets one update per tick.
  if (!Find(info)) objects.push_back(info);
}

void TimerManager::RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info) {
  if (auto* e = Find(info); e && *e) (*e)->delete_ = true;
}

void TimerManager::StopTimerEvent(const std::shared_ptr<TimerInfo>& info) {
  if (auto* e = Find(info); e && *e) (*e)->stop = true;
}

void TimerManager::ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info) {
  if (auto* e = Find(info); e && *e) (*e)->delete_ = false;
}

void TimerManager::Run() {
  if (objects.empty()) return;
  // Targets may add entries while ticking: index, and re-read the size every step.
  for (size_t i = 0; i < objects.size(); ++i) {
    // The copied pointer keeps the entry valid while TimerUpdate runs, even if an added entry
    // makes the vector move its storage.
    std::shared_ptr<TimerInfo> o = objects[i];
    if (!o) throw std::logic_error("timer entry " + std::to_string(i) + " is none");
    if (o->delete_ || o->stop) continue;
    auto* target = dynamic_cast<ITimerBehaviour*>(o->target.Get());
    if (!target)
      throw std::logic_error("timer entry " + o->className + " has no live ITimerBehaviour target");
    target->TimerUpdate();
    // Counted after the update, so an update that throws is not included.
    ++o->tick;
  }
  // Going backwards, an erase shifts only entries already visited: with 1 and 2 marked, 2 goes
  // first and 1 keeps its index. An exception above skips this sweep, so marked entries then stay
  // listed until a Run gets this far.
  for (size_t i = objects.size(); i-- > 0;)
    if (objects[i] && objects[i]->delete_) objects.erase(objects.begin() + long(i));
}

VUZ_REGISTER_COMPONENT(TimerManager, Manager) {}

}  // namespace vuz

/*
 * Keeps started coroutines in entries_ and parks pointers to them in three wait lists. Start and
 * Process call Resume, which runs a routine until it finishes or an awaiter reaches Suspend
 * through g_current and parks it again. Stopping a parked routine destroys its frame at once, but
 * the entry stays allocated, marked dead, until its list is next processed; freeing it sooner
 * would leave a dangling pointer there. Waits are measured from clock_, so it must be current
 * before a routine starts.
 */
#include "engine/routine/routine_scheduler.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "engine/log/log.h"

namespace engine {
namespace {
// Main thread only, like the scheduler; a plain global, since thread-local storage in a
// shared library costs a lookup on every wait.
RoutineScheduler* g_current = nullptr;
// Absorbs rounding in summed frame times: ten steps of 0.1 add up to 0.9999999999999999, which
// still ends a wait due at 1.0.
constexpr double kTimeSlack = 1e-9;
}  // namespace

// The entry owns the frame of top, the outermost coroutine. resume is the one that actually waits,
// and differs from top while a nested routine is awaited.
struct RoutineScheduler::Entry {
  uint64_t id = 0;
  ObjectId owner;
  std::string name;
  Routine::Handle top;
  std::coroutine_handle<> resume;
  WaitKind kind = WaitKind::Frame;
  double due = 0;
  int64_t frame = 0;
  std::function<bool()> until;
  size_t ownerIndex = 0;  // position in byOwner_[owner.slot]
  bool running = false;
  bool stopped = false;  // asked to stop while running
  bool dead = false;     // frame destroyed; waiting in a list to be dropped
};

namespace detail {
void SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double seconds,
                    std::function<bool()> until) {
  auto* s = RoutineScheduler::Current();
  if (!s) throw std::logic_error("a routine waited outside the routine scheduler");
  s->Suspend(h, kind, seconds, std::move(until));
}
}  // namespace detail

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
  for (auto& [id, e] : entries_) {
    if (!e->dead && e->top) e->top.destroy();
  }
}

RoutineScheduler* RoutineScheduler::Current() {
  return g_current;
}

// An empty routine gives a handle with id 0, which converts to false. The handle is built before
// Resume, since a routine that finishes without waiting has its entry erased there, leaving e
// dangling.
RoutineHandle RoutineScheduler::Start(ObjectId owner, Routine routine, std::string name) {
  if (!routine.Valid()) return {};
  auto entry = std::make_unique<Entry>();
  Entry* e = entry.get();
  e->id = nextId_++;
  e->owner = owner;
  e->name = std::move(name);
  e->top = routine.Release();
  e->resume = e->top;
  entries_.emplace(e->id, std::move(entry));
  auto& owned = byOwner_[owner.slot];
  e->ownerIndex = owned.size();
  owned.push_back(e);
  ++live_;
  RoutineHandle handle{e->id};
  Resume(e);
  return handle;
}

void RoutineScheduler::Resume(Entry* e) {
  // Saved and restored because a running routine can start another, whose Resume then nests inside
  // this one.
  Entry* saved = running_;
  RoutineScheduler* savedScheduler = g_current;
  running_ = e;
  g_current = this;
  e->running = true;
  e->resume.resume();
  e->running = false;
  running_ = saved;
  g_current = savedScheduler;

  // A nested routine returns to its parent within the same resume() call, so top is done once the
  // whole chain is. The entry isn't parked at this point and can be erased directly.
  if (e->top.done()) {
    if (auto err = e->top.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& ex) {
        Log::Error("routine " + (e->name.empty() ? std::string("(unnamed)") : e->name) +
                   " stopped by an error: " + ex.what());
      } catch (...) {
        Log::Error("routine " + e->name + " stopped by an unknown error");
      }
    }
    Finish(e);
    entries_.erase(e->id);
  } else if (e->stopped) {
    Finish(e);  // parked in a list by now; the list drops it
  }
}

void RoutineScheduler::Finish(Entry* e) {
  if (e->dead) return;
  // Set before destroy(), since destructors of the routine's locals may call back and stop it
  // again.
  e->dead = true;
  e->top.destroy();
  e->top = {};
  // Swap-remove: stopping all routines of an owner stays linear.
  auto it = byOwner_.find(e->owner.slot);
  if (it != byOwner_.end()) {
    auto& v = it->second;
    v[e->ownerIndex] = v.back();
    v[e->ownerIndex]->ownerIndex = e->ownerIndex;
    v.pop_back();
    if (v.empty()) byOwner_.erase(it);
  }
  --live_;
}

void RoutineScheduler::Suspend(std::coroutine_handle<> h, WaitKind kind, double seconds,
                               std::function<bool()> until) {
  Entry* e = running_;
  assert(e);
  e->resume = h;
  e->kind = kind;
  // A 0.5 second wait begun at gameTime 2.0 is due at 2.5. Recording the frame makes even a
  // zero-second wait last until a later frame.
  e->frame = clock_.frame;
  if (kind == WaitKind::Until) e->until = std::move(until);
  switch (kind) {
    case WaitKind::GameSeconds:
      e->due = clock_.gameTime + seconds;
      break;
    case WaitKind::RealSeconds:
      e->due = clock_.realTime + seconds;
      break;
    default:
      e->due = 0;
      break;
  }
  Park(e);
}

void RoutineScheduler::Park(Entry* e) {
  switch (e->kind) {
    case WaitKind::FixedStep:
      fixedList_.push_back(e);
      break;
    case WaitKind::EndOfFrame:
      endList_.push_back(e);
      break;
    default:
      frameList_.push_back(e);
      break;
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  auto it = entries_.find(handle.id);
  if (it == entries_.end()) return;
  Entry* e = it->second.get();
  // A running coroutine's frame must not be destroyed, so a routine that stops itself is flagged
  // here and runs on to its next wait, where Resume finishes it.
  if (e->running) {
    e->stopped = true;
  } else {
    Finish(e);
  }
}

void RoutineScheduler::StopByName(ObjectId owner, std::string_view name) {
  auto it = byOwner_.find(owner.slot);
  if (it == byOwner_.end()) return;
  // Finish reorders this vector and may erase it, so the loop walks a copy. The copied pointers
  // stay usable because Stop leaves entries allocated. The full owner is compared because the map
  // is keyed by slot alone.
  auto copy = it->second;
  for (Entry* e : copy) {
    if (e->owner == owner && e->name == name) Stop({e->id});
  }
}

void RoutineScheduler::StopAll(ObjectId owner) {
  auto it = byOwner_.find(owner.slot);
  if (it == byOwner_.end()) return;
  auto copy = it->second;
  for (Entry* e : copy) {
    if (e->owner == owner) Stop({e->id});
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  auto it = entries_.find(handle.id);
  return it != entries_.end() && !it->second->dead && !it->second->stopped;
}

size_t RoutineScheduler::CountOwnedBy(ObjectId owner) const {
  auto it = byOwner_.find(owner.slot);
  if (it == byOwner_.end()) return 0;
  return std::count_if(it->second.begin(), it->second.end(),
                       [&](Entry* e) { return e->owner == owner && !e->stopped; });
}

// A failing wait condition ends its routine (logged, as an error in the routine would); the
// other routines and the frame go on.
bool RoutineScheduler::UntilHolds(Entry* e) {
  if (!e->until) return true;
  try {
    return e->until();
  } catch (const std::exception& ex) {
    Log::Error("routine " + (e->name.empty() ? std::string("(unnamed)") : e->name) +
               " stopped by an error in its wait condition: " + ex.what());
  } catch (...) {
    Log::Error("routine " + e->name + " stopped by an unknown error in its wait condition");
  }
  e->until = nullptr;
  Finish(e);
  return false;
}

void RoutineScheduler::Process(std::vector<Entry*>& list, const RoutineClock& clock) {
  clock_ = clock;
  // The spare keeps its capacity from frame to frame, so that parking does not reallocate.
  std::vector<Entry*> due = std::move(spare_);
  due.clear();
  // Emptying the list first lets resumed routines park again without a second visit in this pass,
  // so a loop on WaitForFixedUpdate advances one step per call.
  due.swap(list);
  for (Entry* e : due) {
    if (e->dead) {
      entries_.erase(e->id);
      continue;
    }
    bool ready = true;
    switch (e->kind) {
      case WaitKind::Frame:
        // A wait begun in frame 10 isn't over when frame 10 is processed afterwards.
        ready = e->frame < clock.frame;
        break;
      case WaitKind::GameSeconds:
        ready = e->frame < clock.frame && clock.gameTime + kTimeSlack >= e->due;
        break;
      case WaitKind::RealSeconds:
        ready = e->frame < clock.frame && clock.realTime + kTimeSlack >= e->due;
        break;
      case WaitKind::Until:
        ready = e->frame < clock.frame && UntilHolds(e);
        // The condition threw, or stopped its own routine while being evaluated.
        if (e->dead) {
          entries_.erase(e->id);
          continue;
        }
        break;
      case WaitKind::FixedStep:
      case WaitKind::EndOfFrame:
        ready = true;
        break;
    }
    if (ready) {
      // Cleared before Resume, which may store a new condition in e or erase e.
      if (e->kind == WaitKind::Until) e->until = nullptr;
      Resume(e);
    } else {
      list.push_back(e);
    }
  }
  due.clear();
  spare_ = std::move(due);
}

void RoutineScheduler::ProcessFrame(const RoutineClock& clock) {
  Process(frameList_, clock);
}
void RoutineScheduler::ProcessFixedStep(const RoutineClock& clock) {
  Process(fixedList_, clock);
}
void RoutineScheduler::ProcessEndOfFrame(const RoutineClock& clock) {
  Process(endList_, clock);
}

}  // namespace engine

#include "engine/routine/routine_scheduler.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/foreign_exception.h"
#include "engine/log/log.h"

namespace engine {
namespace {
constexpr double kTimeSlack = 1e-9;
// Heaps are cleaned of stopped routines' entries once these are many and most of them.
constexpr size_t kStaleBeforeCleaning = 256;
}  // namespace

namespace detail {
// Main thread only, like the scheduler; a plain global, since thread-local storage in a
// shared library costs a lookup on every wait.
RunningRoutine* g_running = nullptr;

namespace {
// Main thread only, as above; never destroyed, so that a routine ending in a static
// destructor still finds it.
std::unordered_map<const void*, RoutineSide>& Sides() {
  static auto* sides = new std::unordered_map<const void*, RoutineSide>();
  return *sides;
}
}  // namespace

RoutineSide& SideOf(const void* promise) {
  return Sides()[promise];
}

const RoutineSide* FindSide(const void* promise) {
  static const RoutineSide kNone;
  auto it = Sides().find(promise);
  return it == Sides().end() ? &kNone : &it->second;
}

void DropSide(const void* promise) {
  Sides().erase(promise);
}

void WaitedOutsideTheScheduler() {
  throw std::logic_error("a routine waited outside the routine scheduler");
}
void ParkGrowing(std::vector<ParkedRoutine>& list, ParkedRoutine p) {
  list.push_back(p);
}
void ParkForSeconds(std::coroutine_handle<> h, WaitKind kind, double seconds) {
  g_running->scheduler->ParkForSeconds(h, kind, seconds);
}
void ParkUntil(std::coroutine_handle<> h, std::function<bool()> until) {
  if (!g_running) WaitedOutsideTheScheduler();
  g_running->scheduler->ParkUntil(h, std::move(until));
}
}  // namespace detail

RoutineScheduler::RoutineScheduler() {
  running_.scheduler = this;
}

RoutineScheduler::~RoutineScheduler() {
  for (size_t i = 0; i < hot_.size(); ++i)
    if (hot_[i].live && cold_[i].top) std::exchange(cold_[i].top, {}).destroy();
}

RoutineScheduler* RoutineScheduler::Current() {
  return detail::g_running ? detail::g_running->scheduler : nullptr;
}

RoutineHandle RoutineScheduler::Start(ObjectId owner, Routine routine, std::string name) {
  if (!routine.Valid()) return {};
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(hot_.size());
    hot_.emplace_back();
    cold_.emplace_back();
  }
  Hot& h = hot_[slot];
  h.live = true;
  h.stopped = false;
  Cold& c = cold_[slot];
  c.owner = owner;
  c.name = std::move(name);
  c.top = routine.Release();
  LinkOwner(slot);
  ++live_;
  RoutineHandle handle = HandleOf(slot, h.generation);
  Run(slot, c.top);
  return handle;
}

// The state of a routine of ours running now (a nested run: a routine starting another) is
// kept, and the scheduler's waits become the current ones.
RoutineScheduler::Saved RoutineScheduler::Enter() {
  Saved saved{detail::g_running, running_.slot, running_.generation, running_.ended};
  if (saved.generation) outer_.push_back(saved.slot);
  detail::g_running = &running_;
  return saved;
}

// An interrupted routine stopped meanwhile ends at its next wait, like the innermost one.
void RoutineScheduler::Leave(const Saved& saved) {
  detail::g_running = saved.running;
  running_.slot = saved.slot;
  running_.generation = saved.generation;
  running_.ended = saved.ended;
  if (saved.generation) {
    outer_.pop_back();
    if (hot_[saved.slot].stopped) running_.ended |= detail::RunningRoutine::kStopped;
  }
}

// Runs a routine until its next wait.
void RoutineScheduler::Run(uint32_t slot, std::coroutine_handle<> h) {
  const Saved saved = Enter();
  running_.slot = slot;
  running_.generation = hot_[slot].generation;
  running_.ended = 0;
  h.resume();
  const uint8_t ended = running_.ended;
  Leave(saved);
  if (ended) [[unlikely]]
    End(slot, ended);
}

// One pass over parked routines, all due: the running state is set once for the pass, and
// per routine only its slot and generation. An entry can be stale only once a routine has
// ended after the list began (`since`): until then the slots are not read.
void RoutineScheduler::ResumeAll(std::vector<detail::ParkedRoutine>& due, uint64_t since) {
  const Saved saved = Enter();
  for (const detail::ParkedRoutine& p : due) {
    if (ends_ != since && hot_[p.slot].generation != p.generation) continue;  // it ended
    running_.slot = p.slot;
    running_.generation = p.generation;
    running_.ended = 0;
    p.handle.resume();
    if (const uint8_t ended = running_.ended) [[unlikely]] {
      // Nothing of ours runs while it ends: its frame's destructors may start routines.
      running_.generation = 0;
      detail::g_running = saved.running;
      End(p.slot, ended);
      detail::g_running = &running_;
    }
  }
  Leave(saved);
}

// A finished routine's error is logged; a stopped one is parked by now, and its entry reads
// as stale.
void RoutineScheduler::End(uint32_t slot, uint8_t ended) {
  if (ended & detail::RunningRoutine::kFinished) AfterRun(slot);
  Finish(slot);
}

void RoutineScheduler::AfterRun(uint32_t slot) {
  auto err = Routine::ErrorOf(cold_[slot].top);
  if (!err) return;
  try {
    std::rethrow_exception(err);
  } catch (const std::exception& ex) {
    Log::Error("routine " + NameOf(slot) + " stopped by an error: " + ex.what());
  } catch (...) {
    if (::engine::HandlingForeignException()) throw;
    Log::Error("routine " + cold_[slot].name + " stopped by an unknown error");
  }
}

const std::string& RoutineScheduler::NameOf(uint32_t slot) const {
  static const std::string unnamed = "(unnamed)";
  return cold_[slot].name.empty() ? unnamed : cold_[slot].name;
}

// The slot is free (and its generation new) before the frame goes: destroying the frame
// runs its destructors, which may start or stop routines.
void RoutineScheduler::Finish(uint32_t slot) {
  Hot& h = hot_[slot];
  if (!h.live) return;
  Cold& c = cold_[slot];
  if (c.inHeap) ++staleInHeaps_;
  Routine::Handle top = std::exchange(c.top, {});
  std::function<bool()> until = std::move(c.until);
  c.until = nullptr;
  UnlinkOwner(slot);
  c.name.clear();
  c.inHeap = false;
  h.live = false;
  h.stopped = false;
  h.generation = h.generation + 1 == 0 ? 1 : h.generation + 1;
  ++ends_;
  free_.push_back(slot);
  --live_;
  if (top) top.destroy();
}

void RoutineScheduler::LinkOwner(uint32_t slot) {
  Cold& c = cold_[slot];
  uint32_t o = c.owner.slot;
  if (o >= ownerHead_.size()) ownerHead_.resize(o + 1 + o / 2, kNone);
  c.ownerPrev = kNone;
  c.ownerNext = ownerHead_[o];
  if (c.ownerNext != kNone) cold_[c.ownerNext].ownerPrev = slot;
  ownerHead_[o] = slot;
}

void RoutineScheduler::UnlinkOwner(uint32_t slot) {
  Cold& c = cold_[slot];
  if (c.ownerPrev != kNone)
    cold_[c.ownerPrev].ownerNext = c.ownerNext;
  else
    ownerHead_[c.owner.slot] = c.ownerNext;
  if (c.ownerNext != kNone) cold_[c.ownerNext].ownerPrev = c.ownerPrev;
  c.ownerPrev = c.ownerNext = kNone;
}

std::vector<uint32_t> RoutineScheduler::OwnedBy(ObjectId owner) const {
  std::vector<uint32_t> out;
  if (owner.slot >= ownerHead_.size()) return out;
  for (uint32_t s = ownerHead_[owner.slot]; s != kNone; s = cold_[s].ownerNext)
    if (cold_[s].owner == owner) out.push_back(s);
  return out;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  const uint32_t slot = static_cast<uint32_t>(handle.id >> 32);
  const uint32_t generation = static_cast<uint32_t>(handle.id);
  if (slot >= hot_.size()) return;
  Hot& h = hot_[slot];
  if (!h.live || h.generation != generation) return;
  if (running_.generation == generation && running_.slot == slot) {
    h.stopped = true;
    running_.ended |= detail::RunningRoutine::kStopped;
  } else if (std::find(outer_.begin(), outer_.end(), slot) != outer_.end()) {
    h.stopped = true;
  } else {
    Finish(slot);
  }
}

// Handles first: stopping one may end others (their frames' destructors) or reuse slots.
void RoutineScheduler::StopByName(ObjectId owner, std::string_view name) {
  std::vector<RoutineHandle> stop;
  for (uint32_t s : OwnedBy(owner))
    if (cold_[s].name == name) stop.push_back(HandleOf(s, hot_[s].generation));
  for (RoutineHandle h : stop) Stop(h);
}

void RoutineScheduler::StopAll(ObjectId owner) {
  std::vector<RoutineHandle> stop;
  for (uint32_t s : OwnedBy(owner)) stop.push_back(HandleOf(s, hot_[s].generation));
  for (RoutineHandle h : stop) Stop(h);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const uint32_t slot = static_cast<uint32_t>(handle.id >> 32);
  if (slot >= hot_.size()) return false;
  const Hot& h = hot_[slot];
  return h.live && h.generation == static_cast<uint32_t>(handle.id) && !h.stopped;
}

size_t RoutineScheduler::CountOwnedBy(ObjectId owner) const {
  size_t n = 0;
  for (uint32_t s : OwnedBy(owner)) n += hot_[s].stopped ? 0 : 1;
  return n;
}

void RoutineScheduler::SetClock(const RoutineClock& clock) {
  clock_ = clock;
  Rotate();
}

// Frame waits parked in an earlier frame are due now.
void RoutineScheduler::Rotate() {
  if (clock_.frame == rotatedFrame_) return;
  rotatedFrame_ = clock_.frame;
  if (frameDue_.empty()) {
    frameDue_.swap(running_.frame);
    dueSince_ = frameSince_;
  } else {
    frameDue_.insert(frameDue_.end(), running_.frame.begin(), running_.frame.end());
    dueSince_ = std::min(dueSince_, frameSince_);
  }
  running_.frame.clear();
  frameSince_ = ends_;
}

void RoutineScheduler::ParkForSeconds(std::coroutine_handle<> h, WaitKind kind, double seconds) {
  const bool game = kind == WaitKind::GameSeconds;
  std::vector<Timed>& heap = game ? gameHeap_ : realHeap_;
  const double now = game ? clock_.gameTime : clock_.realTime;
  heap.push_back(
      {now + seconds, nextOrder_++, {h, running_.slot, running_.generation}, clock_.frame});
  std::push_heap(heap.begin(), heap.end(), std::greater<>{});
  cold_[running_.slot].inHeap = true;
  if (staleInHeaps_ > kStaleBeforeCleaning &&
      staleInHeaps_ * 2 > gameHeap_.size() + realHeap_.size()) {
    for (std::vector<Timed>* v : {&gameHeap_, &realHeap_}) {
      std::erase_if(*v, [this](const Timed& t) {
        return hot_[t.parked.slot].generation != t.parked.generation;
      });
      std::make_heap(v->begin(), v->end(), std::greater<>{});
    }
    staleInHeaps_ = 0;
  }
}

void RoutineScheduler::ParkUntil(std::coroutine_handle<> h, std::function<bool()> until) {
  cold_[running_.slot].until = std::move(until);
  untilList_.push_back({0, nextOrder_++, {h, running_.slot, running_.generation}, clock_.frame});
}

void RoutineScheduler::ProcessList(std::vector<detail::ParkedRoutine> detail::RunningRoutine::*list,
                                   uint64_t& listSince, const RoutineClock& clock) {
  clock_ = clock;
  Rotate();
  // The spare keeps its capacity from pass to pass, so that parking does not reallocate.
  std::vector<detail::ParkedRoutine> due = std::move(spare_);
  due.clear();
  due.swap(running_.*list);
  const uint64_t since = std::exchange(listSince, ends_);
  ResumeAll(due, since);
  due.clear();
  spare_ = std::move(due);
}

void RoutineScheduler::ProcessFrame(const RoutineClock& clock) {
  clock_ = clock;
  Rotate();
  std::vector<detail::ParkedRoutine> due = std::move(spare_);
  due.clear();
  due.swap(frameDue_);
  const uint64_t since = std::exchange(dueSince_, ends_);
  ResumeAll(due, since);
  due.clear();
  spare_ = std::move(due);
  ProcessHeap(gameHeap_, clock.gameTime);
  ProcessHeap(realHeap_, clock.realTime);
  ProcessUntil();
}

void RoutineScheduler::ProcessFixedStep(const RoutineClock& clock) {
  ProcessList(&detail::RunningRoutine::fixedStep, fixedStepSince_, clock);
}

void RoutineScheduler::ProcessEndOfFrame(const RoutineClock& clock) {
  ProcessList(&detail::RunningRoutine::endOfFrame, endOfFrameSince_, clock);
}

// Waits that began in this very frame resume from the next one on.
void RoutineScheduler::ProcessHeap(std::vector<Timed>& heap, double now) {
  while (!heap.empty() && heap.front().due <= now + kTimeSlack) {
    std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
    const Timed t = heap.back();
    heap.pop_back();
    const uint32_t slot = t.parked.slot;
    if (hot_[slot].generation != t.parked.generation) {
      if (staleInHeaps_) --staleInHeaps_;
      continue;
    }
    if (t.frame >= clock_.frame) {
      deferred_.push_back(t);
      continue;
    }
    cold_[slot].inHeap = false;
    Run(slot, t.parked.handle);
  }
  for (const Timed& t : deferred_) {
    heap.push_back(t);
    std::push_heap(heap.begin(), heap.end(), std::greater<>{});
  }
  deferred_.clear();
}

void RoutineScheduler::ProcessUntil() {
  std::vector<Timed> due;
  due.swap(untilList_);
  for (const Timed& t : due) {
    const uint32_t slot = t.parked.slot;
    if (hot_[slot].generation != t.parked.generation) continue;
    if (t.frame >= clock_.frame || !UntilHolds(slot)) {
      if (hot_[slot].generation == t.parked.generation) untilList_.push_back(t);
      continue;
    }
    Run(slot, t.parked.handle);
  }
}

// A failing wait condition ends its routine (logged, as an error in the routine would); the
// other routines and the frame go on. The condition is held here while it runs: it may stop
// its own routine.
bool RoutineScheduler::UntilHolds(uint32_t slot) {
  std::function<bool()> until = std::move(cold_[slot].until);
  cold_[slot].until = nullptr;
  if (!until) return true;
  const uint32_t generation = hot_[slot].generation;
  try {
    // The condition may have ended its own routine (its owner destroyed) and still hold.
    if (until()) return hot_[slot].generation == generation;
    if (hot_[slot].generation == generation) cold_[slot].until = std::move(until);
    return false;
  } catch (const std::exception& ex) {
    if (hot_[slot].generation == generation)
      Log::Error("routine " + NameOf(slot) +
                 " stopped by an error in its wait condition: " + ex.what());
  } catch (...) {
    if (::engine::HandlingForeignException()) throw;
    if (hot_[slot].generation == generation)
      Log::Error("routine " + cold_[slot].name +
                 " stopped by an unknown error in its wait condition");
  }
  if (hot_[slot].generation == generation) Finish(slot);
  return false;
}

}  // namespace engine

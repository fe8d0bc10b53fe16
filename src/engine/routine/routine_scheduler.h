#pragma once
// Runs the timed routines of one engine: keeps them parked by wait kind and resumes them at
// their point of the frame. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {

struct RoutineClock {
  double gameTime = 0;
  double realTime = 0;
  int64_t frame = 0;
};

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();

  // Starts `routine` owned by `owner`; it runs at once until its first wait.
  RoutineHandle Start(ObjectId owner, Routine routine, std::string name);
  void Stop(RoutineHandle handle);
  void StopByName(ObjectId owner, std::string_view name);
  void StopAll(ObjectId owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t Count() const { return live_; }
  size_t CountOwnedBy(ObjectId owner) const;

  // The loop sets the clock at the start of every frame and fixed step, so that waits
  // begun outside the scheduler's own processing count from the right moment.
  void SetClock(const RoutineClock& clock) { clock_ = clock; }
  const RoutineClock& Clock() const { return clock_; }

  // Resumes the routines whose wait of this kind is over. Frame, seconds and until waits
  // are all served by ProcessFrame.
  void ProcessFrame(const RoutineClock& clock);
  void ProcessFixedStep(const RoutineClock& clock);
  void ProcessEndOfFrame(const RoutineClock& clock);

  // Used by the awaiters.
  void Suspend(std::coroutine_handle<> h, WaitKind kind, double seconds,
               std::function<bool()> until);
  static RoutineScheduler* Current();

 private:
  struct Entry;
  void Resume(Entry* e);
  void Finish(Entry* e);
  void Process(std::vector<Entry*>& list, const RoutineClock& clock);
  void Park(Entry* e);
  bool UntilHolds(Entry* e);

  std::unordered_map<uint64_t, std::unique_ptr<Entry>> entries_;
  std::unordered_map<uint32_t, std::vector<Entry*>> byOwner_;
  std::vector<Entry*> frameList_, fixedList_, endList_, spare_;
  Entry* running_ = nullptr;
  RoutineClock clock_;
  uint64_t nextId_ = 1;
  size_t live_ = 0;
};

}  // namespace engine

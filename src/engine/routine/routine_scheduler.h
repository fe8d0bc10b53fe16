#pragma once
// Runs the timed routines of one engine: keeps them parked by wait kind and resumes them at
// their point of the frame. Main thread only.
//
// Routines live in a dense slot table; a handle is a slot and its generation, so a handle
// (or a parked entry) of a finished routine reads as stopped. The per-kind lists hold only
// {coroutine, slot, generation}; what a resume needs of the slot itself is in a small
// separate array, so a pass over 10,000 waiting routines walks two dense arrays.
#include <string>
#include <string_view>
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
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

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
  void SetClock(const RoutineClock& clock);
  const RoutineClock& Clock() const { return clock_; }

  // Resumes the routines whose wait of this kind is over. Frame, seconds and until waits
  // are all served by ProcessFrame (in that order).
  void ProcessFrame(const RoutineClock& clock);
  void ProcessFixedStep(const RoutineClock& clock);
  void ProcessEndOfFrame(const RoutineClock& clock);

  static RoutineScheduler* Current();

  // Used by the waits (see routine.h).
  void ParkForSeconds(std::coroutine_handle<> h, WaitKind kind, double seconds);
  void ParkUntil(std::coroutine_handle<> h, std::function<bool()> until);

 private:
  static constexpr uint32_t kNone = 0xffffffffu;
  // Read at every resume.
  struct Hot {
    uint32_t generation = 1;
    bool live = false;
    bool stopped = false;  // asked to stop while it runs (it ends at its next wait)
  };
  // The running state a nested run saves and gives back.
  struct Saved {
    detail::RunningRoutine* running;
    uint32_t slot, generation;
    uint8_t ended;
  };
  // Read when a routine starts, stops, finishes or waits for a condition.
  struct Cold {
    ObjectId owner;
    std::string name;
    Routine::Handle top;
    std::function<bool()> until;
    uint32_t ownerPrev = kNone, ownerNext = kNone;  // the owner's routines
    bool inHeap = false;                            // parked on a seconds heap
  };
  // A seconds or condition wait: ready from a frame after `frame`.
  struct Timed {
    double due;
    uint64_t order;  // equal times resume in the order they were parked
    detail::ParkedRoutine parked;
    int64_t frame;
    bool operator>(const Timed& o) const { return due != o.due ? due > o.due : order > o.order; }
  };

  void Run(uint32_t slot, std::coroutine_handle<> h);
  void ResumeAll(std::vector<detail::ParkedRoutine>& due, uint64_t since);
  Saved Enter();
  void Leave(const Saved& saved);
  void End(uint32_t slot, uint8_t ended);
  void AfterRun(uint32_t slot);
  void Finish(uint32_t slot);
  void LinkOwner(uint32_t slot);
  void UnlinkOwner(uint32_t slot);
  std::vector<uint32_t> OwnedBy(ObjectId owner) const;
  void ProcessList(std::vector<detail::ParkedRoutine> detail::RunningRoutine::*list,
                   uint64_t& listSince, const RoutineClock& clock);
  void ProcessHeap(std::vector<Timed>& heap, double now);
  void ProcessUntil();
  bool UntilHolds(uint32_t slot);
  void Rotate();
  const std::string& NameOf(uint32_t slot) const;
  static RoutineHandle HandleOf(uint32_t slot, uint32_t generation) {
    return {static_cast<uint64_t>(slot) << 32 | generation};
  }

  detail::RunningRoutine running_;  // the lists the waits push onto, and who runs
  std::vector<Hot> hot_;
  std::vector<Cold> cold_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> ownerHead_;  // by owner slot
  std::vector<uint32_t> outer_;      // routines whose run a nested one interrupts
  // Frame waits parked before this frame began: all of them resume in this frame's pass.
  std::vector<detail::ParkedRoutine> frameDue_, spare_;
  // Routines ended so far (each ending gives its slot a new generation), and that count when
  // each list of parked entries was last empty: a list holds stale entries only once the
  // count has passed its own.
  uint64_t ends_ = 0;
  uint64_t frameSince_ = 0, fixedStepSince_ = 0, endOfFrameSince_ = 0, dueSince_ = 0;
  std::vector<Timed> gameHeap_, realHeap_, untilList_, deferred_;
  size_t staleInHeaps_ = 0;
  uint64_t nextOrder_ = 0;
  int64_t rotatedFrame_ = -1;
  RoutineClock clock_;
  size_t live_ = 0;
};

}  // namespace engine

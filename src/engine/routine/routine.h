#pragma once
// Timed routines as C++20 coroutines. A Routine is lazy: it runs once it is started on a
// component (Component::StartRoutine) or awaited by another routine, and then runs until it
// awaits one of the waits below. Awaiting a Routine runs it nested and resumes the caller
// when it has finished (its error, if any, is rethrown in the caller).
//
// The waits for the next frame, the end of the frame and the next fixed step park the
// routine inline: a push of {handle, slot, generation} onto the running scheduler's list of
// that kind. Seconds waits go to the scheduler's time-ordered heaps; WaitUntil carries its
// condition. A routine that finishes says so from its final suspension.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A routine's slot and the slot's generation: a handle to a finished routine reads as
// stopped, whatever routine uses the slot later.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { Frame, GameSeconds, RealSeconds, FixedStep, EndOfFrame, Until };

class RoutineScheduler;

namespace detail {

struct ParkedRoutine {
  std::coroutine_handle<> handle;
  uint32_t slot;
  uint32_t generation;
};

// What the waits of the routine running now need. The running scheduler's; nullptr while no
// routine runs. Main thread only.
struct RunningRoutine {
  static constexpr uint8_t kFinished = 1;  // reached its end (set from its final suspension)
  static constexpr uint8_t kStopped = 2;   // asked to stop while it runs
  RoutineScheduler* scheduler = nullptr;
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 while none of this scheduler's routines runs
  uint8_t ended = 0;
  // Parked since the last pass of that kind.
  std::vector<ParkedRoutine> frame, fixedStep, endOfFrame;
};
extern RunningRoutine* g_running;

// The rare parts of a routine's state: the routine awaiting it (when it runs nested) and the
// error that ended it. They are kept beside the frame, keyed by the promise, so that the frame
// of a routine that only waits holds nothing a bare coroutine's does not. Main thread.
struct RoutineSide {
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
};
RoutineSide& SideOf(const void* promise);
const RoutineSide* FindSide(const void* promise);
void DropSide(const void* promise);

[[noreturn]] void WaitedOutsideTheScheduler();
void ParkForSeconds(std::coroutine_handle<> h, WaitKind kind, double seconds);
void ParkUntil(std::coroutine_handle<> h, std::function<bool()> until);

// The list's growth out of line, so that a routine's resume keeps no registers for it.
[[gnu::cold, gnu::noinline]] void ParkGrowing(std::vector<ParkedRoutine>& list, ParkedRoutine p);
[[gnu::always_inline]] inline void ParkOn(std::vector<ParkedRoutine>& list, ParkedRoutine p) {
  if (list.size() == list.capacity()) [[unlikely]]
    return ParkGrowing(list, p);
  list.push_back(p);
}

inline void Park(std::coroutine_handle<> h, WaitKind kind, double seconds) {
  RunningRoutine* r = g_running;
  if (!r) [[unlikely]]
    WaitedOutsideTheScheduler();
  switch (kind) {
    case WaitKind::Frame:
      ParkOn(r->frame, {h, r->slot, r->generation});
      break;
    case WaitKind::FixedStep:
      ParkOn(r->fixedStep, {h, r->slot, r->generation});
      break;
    case WaitKind::EndOfFrame:
      ParkOn(r->endOfFrame, {h, r->slot, r->generation});
      break;
    default:
      ParkForSeconds(h, kind, seconds);
      break;
  }
}

}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // A nested routine goes back to its caller; the outermost one tells the scheduler.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept {
      if (h.promise().hasSide)
        if (const detail::RoutineSide* side = detail::FindSide(&h.promise()); side->continuation)
          return side->continuation;
      if (detail::g_running) detail::g_running->ended |= detail::RunningRoutine::kFinished;
      return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  struct promise_type {
    bool hasSide = false;  // a continuation or an error is kept for it (detail::SideOf)
    promise_type() = default;
    promise_type(const promise_type&) = delete;
    ~promise_type() {
      if (hasSide) detail::DropSide(this);
    }
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept {
      hasSide = true;
      detail::SideOf(this).error = std::current_exception();
    }
  };
  // The error that ended the routine, if any.
  static std::exception_ptr ErrorOf(Handle h) {
    if (!h.promise().hasSide) return {};
    return detail::FindSide(&h.promise())->error;
  }

  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) {
      child.promise().hasSide = true;
      detail::SideOf(&child.promise()).continuation = parent;
      return child;
    }
    void await_resume() const {
      if (std::exception_ptr e = child ? ErrorOf(child) : nullptr) std::rethrow_exception(e);
    }
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }
  NestedAwaiter operator co_await() && noexcept { return {h_}; }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

namespace detail {

// The waits for the next frame, the end of the frame and the next fixed step: nothing to
// keep in the routine's frame while it waits.
template <WaitKind kKind>
struct PointWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { Park(h, kKind, 0); }
  void await_resume() const noexcept {}
};

// The seconds waits (game or real time).
struct TimedWait {
  WaitKind kind;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { Park(h, kind, seconds); }
  void await_resume() const noexcept {}
};

struct UntilWait {
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) { ParkUntil(h, std::move(until)); }
  void await_resume() const noexcept {}
};

// Any of the waits, for code that chooses one at run time.
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> until;
  template <WaitKind kKind>
  WaitAwaiter(PointWait<kKind>) : kind(kKind) {}
  WaitAwaiter(TimedWait w) : kind(w.kind), seconds(w.seconds) {}
  WaitAwaiter(UntilWait w) : kind(WaitKind::Until), until(std::move(w.until)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    if (kind == WaitKind::Until)
      ParkUntil(h, std::move(until));
    else
      Park(h, kind, seconds);
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

// Resumes at the first frame whose game time (scaled) is `seconds` later.
inline detail::TimedWait WaitForSeconds(double seconds) {
  return {WaitKind::GameSeconds, seconds};
}
// Resumes once `seconds` of unscaled time have passed (runs on while game time is scaled).
inline detail::TimedWait WaitForSecondsRealtime(double seconds) {
  return {WaitKind::RealSeconds, seconds};
}
inline detail::PointWait<WaitKind::Frame> NextFrame() {
  return {};
}
inline detail::PointWait<WaitKind::EndOfFrame> WaitForEndOfFrame() {
  return {};
}
inline detail::PointWait<WaitKind::FixedStep> WaitForFixedUpdate() {
  return {};
}
// Resumes at the first frame (after the frame callbacks) at which `until` returns true.
inline detail::UntilWait WaitUntil(std::function<bool()> until) {
  return {std::move(until)};
}

}  // namespace engine

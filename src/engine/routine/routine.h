#pragma once
// Timed routines as C++20 coroutines. A Routine is lazy: it runs once it is started on a
// component (Component::StartRoutine) or awaited by another routine, and then runs until it
// awaits one of the waits below. Awaiting a Routine runs it nested and resumes the caller
// when it has finished (its error, if any, is rethrown in the caller).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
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

enum class WaitKind { Frame, GameSeconds, RealSeconds, FixedStep, EndOfFrame, Until };

namespace detail {
// Parks the running routine until the wait is over; defined by the scheduler.
void SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double seconds,
                    std::function<bool()> until);

struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    SuspendCurrent(h, kind, seconds, std::move(until));
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes at the first frame whose game time (scaled) is `seconds` later.
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
  return {WaitKind::GameSeconds, seconds, {}};
}
// Resumes once `seconds` of unscaled time have passed (runs on while game time is scaled).
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
  return {WaitKind::RealSeconds, seconds, {}};
}
inline detail::WaitAwaiter NextFrame() {
  return {WaitKind::Frame, 0, {}};
}
inline detail::WaitAwaiter WaitForEndOfFrame() {
  return {WaitKind::EndOfFrame, 0, {}};
}
inline detail::WaitAwaiter WaitForFixedUpdate() {
  return {WaitKind::FixedStep, 0, {}};
}
// Resumes at the first frame (after the frame callbacks) at which `until` returns true.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> until) {
  return {WaitKind::Until, 0, std::move(until)};
}

}  // namespace engine

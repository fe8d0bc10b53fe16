#pragma once
// Loads that finish on a later frame, on the main thread. Copies of an operation share it;
// a routine waits for one with `co_await`, anything else polls IsDone().
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/routine/routine.h"

namespace engine {

namespace detail {
// Runs `work` on the main thread during a frame later than the current one (right away when
// no engine runs, as in tools).
void RunOnLaterFrame(std::function<void()> work);
}  // namespace detail

class AsyncOperation {
 public:
  bool IsDone() const { return state_->done; }
  float Progress() const { return state_->done ? 1.0f : 0.0f; }

 protected:
  struct State {
    virtual ~State() = default;
    bool done = false;
  };
  explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}
  detail::WaitAwaiter WaitDone() const {
    return WaitUntil([s = state_] { return s->done; });
  }

  std::shared_ptr<State> state_;
};

// `co_await op` resumes on the frame the operation is done and yields op.TakeResult().
template <class Op>
struct OperationAwaiter {
  Op op;
  detail::WaitAwaiter wait;
  bool await_ready() const { return op.IsDone(); }
  void await_suspend(std::coroutine_handle<> h) { wait.await_suspend(h); }
  auto await_resume() { return op.TakeResult(); }
};

}  // namespace engine

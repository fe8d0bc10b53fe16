/*
 * Passes control straight to the awaiting routine, or back to the resumer.
 */
#include "engine/routine/routine.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto c = h.promise().continuation;
  if (c) return c;
  return std::noop_coroutine();
}

}  // namespace engine

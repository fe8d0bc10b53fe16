/*
 * Passes callables between threads through one mutex-guarded vector, whose whole content Drain
 * takes out before running it.
 */
#include "engine/loop/main_thread_queue.h"

#include <exception>

#include "engine/core/foreign_exception.h"
#include "engine/log/log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(work));
}

size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(mutex_);
    // The swap empties the shared list under the lock, so the work then runs unlocked and may
    // itself call Post without deadlocking.
    work.swap(pending_);
  }
  for (auto& w : work) {
    try {
      w();
    } catch (const std::exception& e) {
      Log::Error(std::string("main-thread work failed: ") + e.what());
    } catch (...) {
      if (::engine::HandlingForeignException()) throw;
      Log::Error("main-thread work failed: unknown error");
    }
  }
  return work.size();
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace engine

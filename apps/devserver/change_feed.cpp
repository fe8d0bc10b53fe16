/*
 * Counts changes under one mutex and wakes the waiting polls, each of which rechecks the version
 * against its own `since`.
 */
#include "change_feed.h"

namespace devserver {

void ChangeFeed::Bump() {
  {
    std::lock_guard lock(mutex_);
    ++version_;
  }
  changed_.notify_all();
}

uint64_t ChangeFeed::Version() {
  std::lock_guard lock(mutex_);
  return version_;
}

uint64_t ChangeFeed::WaitPast(uint64_t since, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // An equal version still waits: at version 5, since = 4 returns 5 at once, while since = 5
  // sleeps until 6 or the timeout.
  if (version_ > since || waiters_ >= kMaxWaiters) return version_;
  ++waiters_;
  changed_.wait_for(lock, timeout, [&] { return version_ > since; });
  --waiters_;
  return version_;
}

}  // namespace devserver

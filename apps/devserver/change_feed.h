#pragma once
// A version that goes up with everything the dashboard shows (events, scores, profile
// reports), and a bounded wait for it to pass a value: the page's long poll. Safe from the
// server's worker threads.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace devserver {

class ChangeFeed {
 public:
  // Polls waiting at once; more answer at once, so open pages never take every worker.
  static constexpr int kMaxWaiters = 4;

  void Bump();
  uint64_t Version();
  // The version once it passes `since`, or after `timeout`, whichever comes first.
  uint64_t WaitPast(uint64_t since, std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t version_ = 0;
  int waiters_ = 0;
};

}  // namespace devserver

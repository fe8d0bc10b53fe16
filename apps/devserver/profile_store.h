#pragma once
// The game's frame-profile reports (one a second, posted by `vuzozez --profile URL`), the
// newest kKept of them in memory. Safe from the server's worker threads.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace devserver {

class ProfileStore {
 public:
  static constexpr size_t kKept = 600;  // ten minutes of play

  // The report's sequence number.
  int64_t Add(nlohmann::ordered_json report);
  // [{"seq", "received", "report"}, ...] of the reports after `since`, oldest first.
  std::string AfterJson(int64_t since);

 private:
  struct Entry {
    int64_t seq;
    int64_t received;
    nlohmann::ordered_json report;
  };
  std::mutex mutex_;
  std::deque<Entry> entries_;
  int64_t next_ = 1;
};

}  // namespace devserver

#pragma once
// The analytics service's store: every opened event envelope and every score, in SQLite (a
// file, or memory for ":memory:"). Safe to use from the server's worker threads.
#include <sqlite3.h>

#include <mutex>
#include <string>

namespace devserver {

class AnalyticsStore {
 public:
  AnalyticsStore() = default;
  ~AnalyticsStore();
  AnalyticsStore(const AnalyticsStore&) = delete;
  AnalyticsStore& operator=(const AnalyticsStore&) = delete;

  bool Open(const std::string& path, std::string* error);
  // `envelope` is the opened JSON text; `type` its "_type" (0 when it has none).
  void AddEvent(long long type, const std::string& envelope);
  void AddScore(const std::string& uid, const std::string& score, const std::string& level);
  // JSON arrays: events newest first (all types when `type` is 0), the best score per player
  // highest first.
  std::string EventsJson(long long type, int limit);
  std::string LeaderboardJson(int limit);

 private:
  void Exec(const char* sql);
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace devserver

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
  // Which events a listing takes: every filter left empty (0, "") takes all.
  struct EventFilter {
    long long type = 0;
    std::string name;      // the envelope's _param.event
    std::string player;    // the envelope's _user.uid
    long long before = 0;  // ids below this one only: the next page
    int limit = 200;
  };
  // JSON arrays: events newest first, the best score per player highest first.
  std::string EventsJson(const EventFilter& filter);
  std::string LeaderboardJson(int limit);
  // The dashboard's figures: {"events": total, "players", "perMinute": [{"minute", "type",
  // "count"}] of the last hour, "scores": [{"received", "uid", "score", "level"}] (the newest
  // 500, oldest first), "names": [{"name", "count"}], "byPlayer": [{"uid", "count"}] (top 20)}.
  std::string StatsJson();

 private:
  void Exec(const char* sql);
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace devserver

#pragma once
// The analytics and leaderboard service: event reports on /r, top lists on /gr, score
// submissions on /ur, each carrying a sealed JSON payload that is opened with the key and IV
// of the game's settings file. What opens is stored; what does not gets a 400 and a log line.
// "/api/events", "/api/leaderboard" and "/api/stats" give the dashboard what it shows.
#include <memory>
#include <string>

#include "analytics_store.h"
#include "change_feed.h"
#include "service.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

class AnalyticsService : public Service {
 public:
  void AddOptions(CLI::App& app) override;
  bool Prepare(std::string* error) override;
  void Mount(httplib::Server& server) override;

  // Told of every stored event and score (the dashboard's long poll).
  void SetChangeFeed(ChangeFeed* feed) { feed_ = feed; }

 private:
  void Changed() {
    if (feed_) feed_->Bump();
  }

  // The opened payload as a JSON object, or false after answering 400.
  bool OpenPayload(const char* route, const httplib::Request& req, httplib::Response& res,
                   std::string* json);

  std::string settingsFile_;
  std::string storeFile_ = ":memory:";
  std::string key_;
  std::string iv_;
  AnalyticsStore store_;
  ChangeFeed* feed_ = nullptr;
};

}  // namespace devserver

#pragma once
// The page at "/": the game's traffic plotted (events per minute by type, scores over time,
// counts per event name and per player), the events and the leaderboard as tables, and the
// game's live frame profile. Also what the page needs beside the analytics service's routes:
// Debian's Chart.js from its installed path ("/static/chart.js"), the long poll that tells the
// page something changed ("/api/changes"), and the profile reports ("/profile" takes them from
// the game, "/api/profile" gives them to the page).
#include <string>

#include "change_feed.h"
#include "profile_store.h"
#include "service.h"

namespace devserver {

class DashboardService : public Service {
 public:
  // A report larger than this is refused (413): a second's summary is a few KiB.
  static constexpr size_t kMaxReportBytes = 256 * 1024;

  void AddOptions(CLI::App& app) override;
  bool Prepare(std::string* error) override;
  void Mount(httplib::Server& server) override;

  ChangeFeed& Feed() { return feed_; }

 private:
  std::string chartJsFile_ = "/usr/share/javascript/chart.js/chart.min.js";
  std::string chartJs_;  // empty when the file cannot be read: the page then shows no charts
  ChangeFeed feed_;
  ProfileStore profiles_;
};

}  // namespace devserver

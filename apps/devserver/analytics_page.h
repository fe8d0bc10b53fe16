#pragma once
// The page at "/": the received events (opened envelopes, newest first, filtered by type) and
// the leaderboard, refreshed every two seconds from /api/events and /api/leaderboard.
#include <string>

namespace devserver {

const std::string& AnalyticsPage();

}  // namespace devserver

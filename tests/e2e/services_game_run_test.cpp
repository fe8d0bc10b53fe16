// The game executable run headless against the devserver's analytics service: its start-up
// report, an advert's records and a score reach the store and show on the service's page in
// headless Chromium; a second run with the same persistent folder reports the same device id.
// The player here asks for a rewarded video as soon as the game starts and sends its reward as
// a score.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/web/dev_server_process.h"
#include "scripted_game.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"
#include "support/web_driver.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

using testsupport::Joined;

constexpr const char* kDropped = "web requests still on their way";

constexpr const char* kVideoAtStart = R"lua(

local asked = false
UpdateBeat:Add(function()
  local mgr = RewardedVideoMgr.getInstance()
  if asked or not mgr then return end
  asked = true
  mgr:ShowRewardedVideo(function(rewarded)
    Harnwick.Util.Log("rewarded video over, rewarded: " .. tostring(rewarded))
    MyGameAnalyticsMgr.GetInstance():SetRank(rewarded and "100" or "0", "1")
  end)
end)
)lua";

class ServicesGameRunTest : public ::testing::Test {
 protected:
  // Port 0 asks for any free port, so addresses come from server_.Url and never from a fixed
  // number.
  ServicesGameRunTest()
      : server_({"--port", "0", "--settings", VUZ_SOURCE_DIR "/content/settings.json",
                 "--analytics-store", dir_ / "store.sqlite"}) {}

  // The sample game with its analytics address pointed at our devserver.
  std::string Package() {
    return e2etest::PackScriptedGame(dir_.path(), kVideoAtStart, [this](Json& settings) {
      settings["analyticsUrl"] = server_.Url("");
    });
  }
  Json Fetch(const std::string& path) { return e2etest::FetchJson(server_.Url(path)); }

  testsupport::TempDir dir_;
  webtest::DevServerProcess server_;
};

TEST_F(ServicesGameRunTest, StartUpReportAdvertRecordsAndScoreReachTheStoreAndThePage) {
  const std::string package = Package();
  auto run = e2etest::RunHeadlessGame(package, dir_ / "persistent", "10");
  ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
  ASSERT_NE(Joined(run.lines).find("rewarded video over, rewarded: true"), std::string::npos)
      << Joined(run.lines);
  // No key of the settings ever reaches the log.
  Json settings = Json::parse(testsupport::ReadFile(VUZ_SOURCE_DIR "/content/settings.json"));
  for (const char* key : {"analyticsAesKey", "analyticsIv", "appKeyAndroid", "appKeyIos"})
    EXPECT_EQ(Joined(run.lines).find(settings[key].get<std::string>()), std::string::npos) << key;

  // The game quits only once its requests are answered, and the service stores an event
  // before it answers: everything is in the store now, and nothing more will come.
  EXPECT_EQ(Joined(run.lines).find(kDropped), std::string::npos) << Joined(run.lines);
  Json events = Fetch("/api/events");
  ASSERT_EQ(events.size(), 4u) << events.dump();
  std::set<std::string> seen;
  for (auto& e : events) seen.insert(e["envelope"]["_param"].value("event", "?"));
  EXPECT_EQ(seen, (std::set<std::string>{"game_start", "imp", "play_done", "play_close"}))
      << events.dump();
  // Every envelope as the game wrote it: members in order, each of its type.
  for (auto& e : events) {
    const Json& env = e["envelope"];
    std::vector<std::string> keys;
    for (auto it = env.begin(); it != env.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"_id", "_game_id", "_type", "_time", "_v", "_user",
                                              "_param"}));
    EXPECT_TRUE(env["_id"].is_string());
    EXPECT_EQ(env["_game_id"], 1003);
    EXPECT_TRUE(env["_time"].is_number_integer() && env["_v"].is_number_integer());
    EXPECT_EQ(env["_type"], env["_param"]["event"] == "game_start" ? 1 : 1003);
    EXPECT_TRUE(env["_user"]["uid"].is_string() && env["_user"]["ip"].is_string());
  }
  Json board = Fetch("/api/leaderboard");
  ASSERT_EQ(board.size(), 1u) << board.dump();
  EXPECT_EQ(board[0]["score"], "100");

  // The page lists them: headless Chromium opens it and its script fills the tables.
  testsupport::WebDriver browser;
  browser.Open(server_.Url("/"));
  Json page = browser.WaitFor(
      "return [document.getElementById('status').textContent,"
      "  Array.from(document.querySelectorAll('#events tr.event td:nth-child(4)')).map(td => "
      "td.textContent),"
      "  Array.from(document.querySelectorAll('#leaderboard tr.score td:nth-child(3)')).map(td => "
      "td.textContent)];",
      [](const Json& v) { return v[0].get<std::string>().find("4 events, 1 players") == 0; });
  EXPECT_EQ(page[0].get<std::string>().find("4 events, 1 players"), 0u) << page.dump();
  for (const char* name : {"game_start", "play_close"})
    EXPECT_NE(std::find(page[1].begin(), page[1].end(), name), page[1].end()) << page.dump();
  EXPECT_EQ(page[2], Json::array({"100"})) << page.dump();

  // A second run with the same persistent folder reports with the same device id.
  auto again = e2etest::RunHeadlessGame(package, dir_ / "persistent", "10");
  ASSERT_EQ(again.exitCode, 0) << Joined(again.lines);
  EXPECT_EQ(Joined(again.lines).find(kDropped), std::string::npos) << Joined(again.lines);
  events = Fetch("/api/events");
  ASSERT_EQ(events.size(), 8u) << events.dump() << Joined(again.lines);
  std::set<std::string> uids;
  for (auto& e : events) {
    uids.insert(e["envelope"]["_user"]["uid"].get<std::string>());
    uids.insert(e["envelope"]["_user"]["gaid"].get<std::string>());
  }
  // The board keeps each player's best score: still one player.
  board = Fetch("/api/leaderboard");
  ASSERT_EQ(board.size(), 1u) << board.dump();
  uids.insert(board[0]["uid"].get<std::string>());
  EXPECT_EQ(uids.size(), 1u) << events.dump() << board.dump();
}

}  // namespace

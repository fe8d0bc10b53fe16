// The sample game played from outside: scripted input (added to a copy of the content's
// Main.lua) plays a level with a pause, lets it overflow into the game over, continues
// through the rewarded video's advert card, overflows again, goes back to the menu and quits
// with the back key. The scripts' own log lines tell what happened, and the devserver's store
// shows that the scores, coins and the leaderboard arrived.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "engine/web/dev_server_process.h"
#include "scripted_game.h"
#include "support/child_process.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Taps Play when the menu is up; in the level presses Escape twice (pause, resume; the pause
// dialog's scale is logged as it opens), lets the turret shoot blocks for a while, then holds
// the finger in a bottom corner, so the turret fires away from the blocks and they overflow.
// At the game over it taps Continue twice, then taps the advert card's close button until the
// level goes on; it overflows once more, and the back key leaves the level; on the menu it
// asks for the leaderboard and waits for its top list in its panel; the back key closes the
// panel, then opens the quit question, and a tap on QUIT answers it.
constexpr const char* kScriptedPlay = R"lua(

local frame, phase, at = 0, "menu", 0
local function Hold() Input.QueuePointer(1075, 5, true) end
local function Next(p) phase, at = p, frame end
UpdateBeat:Add(function()
  frame = frame + 1
  local s = Level and Level.s
  if phase == "menu" then
    if frame == 80 then Input.QueueTap(540, 1110) Next("level") end
  elseif phase == "level" then
    if frame == at + 60 or frame == at + 120 then Input.QueueKey(KeyCode.Escape) end
    -- The pause dialog opens with its animation although game time stands still.
    if frame > at + 60 and frame <= at + 66 then
      local d = GameObject.Find("Canvas/UIRoot").transform:Find("Dialog")
      Harnwick.Util.Log(string.format("dialog scale %.2f", d.gameObject.activeSelf and d.localScale.x or 0))
    end
    if frame > at + 900 then Hold() Next("overflow") end
  elseif phase == "overflow" then
    if s and s.over then
      Input.QueuePointer(1075, 5, false)
      Input.QueueTap(540, 920)
      Input.QueueTap(540, 920)
      Next("advert")
    else
      Hold()
    end
  elseif phase == "advert" then
    if s and s.continued and not s.over then Next("again")
    elseif (frame - at) % 10 == 0 then Input.QueueTap(975, 1815) end
  elseif phase == "again" then
    if s and s.over then Input.QueuePointer(1075, 5, false) Next("over") else Hold() end
  elseif phase == "over" then
    if frame == at + 30 then Input.QueueKey(KeyCode.Escape) end
    if frame == at + 60 then Input.QueueTap(340, 670) Next("top") end
  elseif phase == "top" then
    -- The answer comes in real time, the frames do not: a finger held on the background keeps
    -- the idle menu from starting its demo level meanwhile.
    local top = Menu.panel.transform:Find("Box/Top").gameObject:GetComponent("Text").text
    if top:find("^Top: ") and not top:find("asking") then
      Input.QueuePointer(1075, 5, false)
      Next("quit")
    else
      Hold()
    end
  elseif phase == "quit" then
    -- The first back key closes the leaderboard panel, the second asks whether to quit.
    if frame == at + 30 or frame == at + 50 then Input.QueueKey(KeyCode.Escape) end
    if frame == at + 80 then Input.QueueTap(540, 770) end
  end
end)
)lua";

TEST(SampleGamePlayTest, PlaysToGameOverContinuesThroughTheAdvertAndQuitsWithTheBackKey) {
  testsupport::TempDir dir;
  webtest::DevServerProcess server(
      {"--port", "0", "--settings", VUZ_BINARY_DIR "/content-staged/settings.json"});
  std::string package = e2etest::PackScriptedGame(dir.path(), kScriptedPlay, [&](Json& settings) {
    settings["analyticsUrl"] = server.Url("");
  });
  ASSERT_FALSE(package.empty());

  auto run =
      e2etest::RunHeadlessGame(package, dir / "persistent", "400", std::chrono::seconds(120));
  ASSERT_EQ(run.exitCode, 0);
  std::string log = testsupport::Joined(run.lines);
  for (const char* line :
       {"I Game: loaded, main menu", "I Menu: play", "I Level: start", "I Level: paused",
        "I Level: resumed", "I advert card: close button pressed",
        "I Level: rewarded video rewarded", "I Level: continued", "I Level: left",
        "I Game: back in menu", "I Game: quit", "I Application.Quit"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  EXPECT_EQ(log.find("\nE "), std::string::npos) << log;
  bool growing = false;
  std::regex scale("I dialog scale ([0-9.]+)");
  for (std::sregex_iterator it(log.begin(), log.end(), scale), end; it != end; ++it) {
    double x = std::stod((*it)[1]);
    growing = growing || (x > 0.6 && x < 0.95);
  }
  EXPECT_TRUE(growing) << log;
  // Continue was tapped twice before the advert showed: one video.
  size_t videos = 0;
  for (const auto& l : run.lines) videos += l == "I ShowRewardedVideo";
  EXPECT_EQ(videos, 1u) << log;

  // Both game overs, each as the level logged it and as the devserver stored it.
  std::vector<std::pair<long, long>> results;  // score, coins
  std::regex over("I Level: game over, score ([0-9]+), coins ([0-9]+)");
  for (std::sregex_iterator it(log.begin(), log.end(), over), end; it != end; ++it)
    results.emplace_back(std::stol((*it)[1]), std::stol((*it)[2]));
  ASSERT_EQ(results.size(), 2u) << log;
  for (auto [score, coins] : results)
    EXPECT_NE(log.find("I Services: score " + std::to_string(score)), std::string::npos);

  std::vector<std::pair<long, long>> stored;
  bool advertClosed = false;
  for (const Json& e : e2etest::FetchJson(server.Url("/api/events"))) {
    const Json& p = e["envelope"]["_param"];
    if (p.value("event", "") == "level_over")
      stored.emplace_back(p["score"].get<long>(), p["coins"].get<long>());
    if (p.value("event", "") == "play_close") advertClosed = true;
  }
  std::sort(stored.begin(), stored.end());
  std::sort(results.begin(), results.end());
  EXPECT_EQ(stored, results);
  EXPECT_TRUE(advertClosed);
  Json board = e2etest::FetchJson(server.Url("/api/leaderboard"));
  ASSERT_EQ(board.size(), 1u) << board.dump();
  EXPECT_EQ(board[0]["score"], std::to_string(std::max(results[0].first, results[1].first)));
  // With the level the game reached, as the game over said it.
  std::smatch reached;
  ASSERT_TRUE(std::regex_search(
      log, reached, std::regex("game over, score [0-9]+, coins [0-9]+, level ([0-9]+)")));
  EXPECT_EQ(board[0]["level"], reached[1].str());
  // The menu's top list is the devserver's answer, not the stored best.
  std::string best = std::to_string(std::max(results[0].first, results[1].first));
  EXPECT_NE(log.find("I Menu: Top: 1. " + best + "\n"), std::string::npos) << log;
}

}  // namespace

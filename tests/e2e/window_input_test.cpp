// The game in a real window under Xvfb, played with the real mouse and keyboard (xdotool):
// a click on PLAY starts the level through SDL's events, Escape pauses it, and a click on the
// advert card's close button closes the advert.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "scripted_game.h"
#include "support/child_process.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"
#include "xvfb_server.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Joined;
namespace fs = std::filesystem;

testsupport::RunResult Xdotool(std::vector<std::string> args) {
  return testsupport::RunProgram("/usr/bin/xdotool", std::move(args), 10s);
}

// A private X server for the game's window, as the window screenshot test sets it up.
class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(access("/usr/bin/xdotool", X_OK), 0) << "xdotool missing (scripts/setup-deps)";
    ASSERT_FALSE(x_.Display().empty()) << "Xvfb did not start (scripts/setup-deps installs it)";
    x_.UseForWindows();
  }
  std::unique_ptr<testsupport::ChildProcess> Game(const std::string& package) {
    return std::make_unique<testsupport::ChildProcess>(
        testsupport::GameExecutable(),
        std::vector<std::string>{"--package", package, "--persistent-dir", dir_ / "persistent",
                                 "--window-scale", "0.5", "--no-vsync", "--seconds", "60"});
  }
  // The game's window, once it has one.
  std::string Window() {
    auto found = Xdotool({"search", "--name", "VuzOzez"});
    return found.exitCode == 0 && !found.lines.empty() ? found.lines.front() : "";
  }

  testsupport::XvfbServer x_;
  testsupport::TempDir dir_;
};

// Tells when the main panel's open effect has run its course, and keeps the menu from
// starting its demo level while the test moves the mouse.
constexpr const char* kMenuSettled = R"lua(

local settled = false
UpdateBeat:Add(function()
  if Game and Game.state == "menu" then Game.menuTime = 0 end
  local p = Menu and Menu.panel
  if settled or not p or Object.IsNull(p) or p.transform.localScale.x < 1 then return end
  settled = true
  Harnwick.Util.Log("test: main panel settled")
end)
)lua";

TEST_F(WindowInputTest, ARealClickStartsTheLevelAndEscapePausesIt) {
  const std::string package = e2etest::PackScriptedGame(dir_.path(), kMenuSettled);
  ASSERT_FALSE(package.empty());
  auto game = Game(package);
  ASSERT_TRUE(game->WaitForLine("I test: main panel settled", 60s)) << Joined(game->Lines());
  const std::string window = Window();
  ASSERT_FALSE(window.empty());

  // PLAY sits at (540, 1110) of the 1080x1920 screen, y up: (270, 405) in the 540x960 window.
  Xdotool({"mousemove", "--sync", "--window", window, "270", "405"});
  Xdotool({"click", "1"});
  EXPECT_TRUE(game->WaitForLine("I Menu: play", 10s)) << Joined(game->Lines());

  Xdotool({"windowfocus", window});
  Xdotool({"key", "Escape"});
  EXPECT_TRUE(game->WaitForLine("I Level: paused", 10s)) << Joined(game->Lines());

  game->Signal(SIGTERM);
  EXPECT_EQ(game->Wait(30s), 0);
}

// F12 writes into the data folder's screenshots/, numbered on from the shots already there,
// and nothing into the folder the game was started from.
TEST_F(WindowInputTest, F12WritesIntoTheDataFolder) {
  const std::string shots = dir_ / "persistent/screenshots";
  fs::create_directories(shots);
  testsupport::WriteFile(shots + "/vuzozez-0001.png", "an earlier run's");
  auto game = Game(testsupport::BuiltPackage());
  ASSERT_TRUE(game->WaitForLine("I Menu: main panel open", 60s)) << Joined(game->Lines());
  const std::string window = Window();
  ASSERT_FALSE(window.empty());
  Xdotool({"windowfocus", window});
  Xdotool({"key", "F12"});
  EXPECT_TRUE(game->WaitForLine("I screenshot " + shots + "/vuzozez-0002.png", 10s))
      << Joined(game->Lines());
  game->Signal(SIGTERM);
  EXPECT_EQ(game->Wait(30s), 0);
  EXPECT_TRUE(fs::is_regular_file(shots + "/vuzozez-0002.png"));
  EXPECT_EQ(testsupport::ReadFile(shots + "/vuzozez-0001.png"), "an earlier run's");
}

// A rewarded video asked for at the start; the stand-in keeps its close button up for a
// minute, so only the click can close the advert.
constexpr const char* kVideoAtStartInWindow = R"lua(

local asked = false
UpdateBeat:Add(function()
  local mgr = RewardedVideoMgr.getInstance()
  if asked or not mgr then return end
  asked = true
  mgr:ShowRewardedVideo(function(rewarded) end)
end)
)lua";

TEST_F(WindowInputTest, ARealClickOnTheAdvertCardsCloseButtonClosesIt) {
  std::string package =
      e2etest::PackScriptedGame(dir_.path(), kVideoAtStartInWindow, [](nlohmann::ordered_json& s) {
        s["adSdk"] = {{"delayFrames", 10}, {"videoFrames", 10}, {"closeFrames", 3600}};
      });
  ASSERT_FALSE(package.empty());
  auto game = Game(package);
  ASSERT_TRUE(game->WaitForLine("I ad SDK: the close button shows", 60s)) << Joined(game->Lines());
  const std::string window = Window();
  ASSERT_FALSE(window.empty());
  // The close button: the top right corner of the card, (975, 1815) on the screen.
  Xdotool({"mousemove", "--sync", "--window", window, "487", "52"});
  Xdotool({"click", "1"});
  EXPECT_TRUE(game->WaitForLine("I advert card: close button pressed", 10s))
      << Joined(game->Lines());
  EXPECT_TRUE(game->WaitForLine("RewardedVideoAdClosedEvent", 10s)) << Joined(game->Lines());

  game->Signal(SIGTERM);
  EXPECT_EQ(game->Wait(30s), 0);
}

}  // namespace

// A session played in a real window under Xvfb with the real mouse and keyboard (xdotool) and
// recorded, then replayed headless: the same gameplay, the same final state, and with
// --fixed-time the same last picture. Replay files for another package, or damaged ones, stop
// the run with exit 2 and one line.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "scripted_game.h"
#include "support/child_process.h"
#include "support/game_paths.h"
#include "support/image_compare.h"
#include "support/temp_dir.h"
#include "xvfb_server.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Joined;

testsupport::RunResult Xdotool(std::vector<std::string> args) {
  return testsupport::RunProgram("/usr/bin/xdotool", std::move(args), 10s);
}

// Space ends the level at once, so the game over comes within the test's seconds; a short
// advert. The rest is the sample game.
constexpr const char* kSpaceOverflows = R"lua(

UpdateBeat:Add(function()
  local s = Level and Level.s
  if s and not s.over and Input.GetKeyDown(KeyCode.Space) then Level.Overflow() end
end)
)lua";

// The lines that tell what happened in the game, and the final state hash.
std::vector<std::string> Gameplay(const std::vector<std::string>& lines) {
  static const std::regex kept("^I (Level|Menu|Game|Main|state hash at the end).*");
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (std::regex_match(l, kept)) out.push_back(l);
  return out;
}

class ReplaySessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(access("/usr/bin/xdotool", X_OK), 0) << "xdotool missing (scripts/setup-deps)";
    package_ =
        e2etest::PackScriptedGame(dir_.path(), kSpaceOverflows, [](nlohmann::ordered_json& s) {
          s["adSdk"] = {{"delayFrames", 30}, {"videoFrames", 10}};
        });
    ASSERT_FALSE(package_.empty());
  }
  std::unique_ptr<testsupport::ChildProcess> Window(std::vector<std::string> more) {
    x_.UseForWindows();
    std::vector<std::string> args = {"--package",
                                     package_,
                                     "--persistent-dir",
                                     dir_ / "recorded",
                                     "--window-scale",
                                     "0.5",
                                     "--no-vsync",
                                     "--seconds",
                                     "60",
                                     "--record",
                                     file_};
    args.insert(args.end(), more.begin(), more.end());
    return std::make_unique<testsupport::ChildProcess>(testsupport::GameExecutable(), args);
  }
  testsupport::RunResult Replay(std::vector<std::string> more,
                                testsupport::ChildProcess::Capture capture =
                                    testsupport::ChildProcess::Capture::Stdout) {
    std::vector<std::string> args = {"--headless",
                                     "--package",
                                     package_,
                                     "--persistent-dir",
                                     dir_ / "replayed",
                                     "--window-scale",
                                     "0.5",
                                     "--replay",
                                     file_};
    args.insert(args.end(), more.begin(), more.end());
    return testsupport::RunProgram(testsupport::GameExecutable(), args, 120s, capture);
  }
  std::string GameWindow() {
    auto found = Xdotool({"search", "--name", "VuzOzez"});
    return found.exitCode == 0 && !found.lines.empty() ? found.lines.front() : "";
  }
  // The menu's PLAY, then the finger held on the field and dragged: the turret follows it.
  void PlayAndAim(testsupport::ChildProcess& game, const std::string& window) {
    ASSERT_TRUE(game.WaitForLine("I Menu: main panel open", 60s)) << Joined(game.Lines());
    std::this_thread::sleep_for(500ms);  // the panel's open effect
    Xdotool({"mousemove", "--window", window, "270", "405"});
    std::this_thread::sleep_for(200ms);
    Xdotool({"click", "1"});
    ASSERT_TRUE(game.WaitForLine("I Level: started", 10s)) << Joined(game.Lines());
    Xdotool({"mousemove", "--window", window, "150", "600", "mousedown", "1"});
    for (int x = 160; x <= 400; x += 40) {
      std::this_thread::sleep_for(100ms);
      Xdotool({"mousemove", "--window", window, std::to_string(x), "600"});
    }
    std::this_thread::sleep_for(300ms);
    Xdotool({"mouseup", "1"});
  }

  testsupport::XvfbServer x_;
  testsupport::TempDir dir_;
  std::string package_;
  std::string file_ = dir_ / "session.rpl";
};

TEST_F(ReplaySessionTest, AWindowSessionReplaysHeadlessToTheSameGameAndFinalState) {
  ASSERT_FALSE(x_.Display().empty()) << "Xvfb did not start (scripts/setup-deps installs it)";
  auto game = Window({});
  ASSERT_TRUE(game->WaitForLine("I Menu: main panel open", 60s)) << Joined(game->Lines());
  const std::string window = GameWindow();
  ASSERT_FALSE(window.empty());
  PlayAndAim(*game, window);
  Xdotool({"windowfocus", window});
  Xdotool({"key", "space"});
  ASSERT_TRUE(game->WaitForLine("I Level: game over", 10s)) << Joined(game->Lines());
  std::this_thread::sleep_for(300ms);
  // Continue at (540, 920) of the screen, then the advert card's close button until the level
  // goes on (the stand-in also closes a finished advert by itself).
  Xdotool({"mousemove", "--window", window, "270", "500"});
  Xdotool({"click", "1"});
  Xdotool({"mousemove", "--window", window, "487", "52"});
  bool continued = false;
  for (int i = 0; i < 100 && !continued; ++i) {
    Xdotool({"click", "1"});
    continued = game->WaitForLine("I Level: continued", 150ms);
  }
  ASSERT_TRUE(continued) << Joined(game->Lines());
  std::this_thread::sleep_for(500ms);
  game->Signal(SIGTERM);
  ASSERT_EQ(game->Wait(30s), 0) << Joined(game->Lines());

  auto replay = Replay({});
  ASSERT_EQ(replay.exitCode, 0) << Joined(replay.lines);
  const auto recorded = Gameplay(game->Lines());
  EXPECT_EQ(Gameplay(replay.lines), recorded) << Joined(replay.lines);
  EXPECT_NE(Joined(recorded).find("I Level: rewarded video rewarded"), std::string::npos)
      << Joined(recorded);
  EXPECT_EQ(Joined(replay.lines).find("replay parts"), std::string::npos) << Joined(replay.lines);
}

TEST_F(ReplaySessionTest, AFixedTimeSessionReplaysToTheSameLastPicture) {
  ASSERT_FALSE(x_.Display().empty()) << "Xvfb did not start (scripts/setup-deps installs it)";
  auto game = Window({"--fixed-time", "--screenshot", dir_ / "window.png"});
  ASSERT_TRUE(game->WaitForLine("I Menu: main panel open", 60s)) << Joined(game->Lines());
  const std::string window = GameWindow();
  ASSERT_FALSE(window.empty());
  PlayAndAim(*game, window);
  game->Signal(SIGTERM);
  ASSERT_EQ(game->Wait(30s), 0) << Joined(game->Lines());

  auto replay = Replay({"--screenshot", dir_ / "replay.png"});
  ASSERT_EQ(replay.exitCode, 0) << Joined(replay.lines);
  EXPECT_EQ(Gameplay(replay.lines), Gameplay(game->Lines())) << Joined(replay.lines);
  // The window's picture goes through the window's renderer, so it is compared as the stored
  // screenshots are: the text's edges may differ a little.
  auto cmp =
      testsupport::CompareWithStored(dir_ / "replay.png", dir_ / "window.png", "replay-fixed-time");
  EXPECT_TRUE(cmp.matches) << cmp.message;
}

// A headless recording (with a pause and a resume) played in a window: live input is not
// taken, the run ends after the last frame, in the recorded state.
TEST_F(ReplaySessionTest, AHeadlessRecordingReplaysInAWindow) {
  ASSERT_FALSE(x_.Display().empty()) << "Xvfb did not start (scripts/setup-deps installs it)";
  auto made = testsupport::RunProgram(
      testsupport::GameExecutable(),
      {"--headless", "--package", package_, "--persistent-dir", dir_ / "recorded", "--frames",
       "240", "--pause-at", "2", "--resume-at", "2.5", "--record", file_});
  ASSERT_EQ(made.exitCode, 0) << Joined(made.lines);
  x_.UseForWindows();
  auto replay =
      testsupport::RunProgram(testsupport::GameExecutable(),
                              {"--package", package_, "--persistent-dir", dir_ / "replayed",
                               "--window-scale", "0.5", "--no-vsync", "--replay", file_},
                              60s);
  ASSERT_EQ(replay.exitCode, 0) << Joined(replay.lines);
  EXPECT_NE(Joined(replay.lines).find("I window 540x960"), std::string::npos);
  EXPECT_NE(Joined(replay.lines).find("I replay done after 240 frames"), std::string::npos);
  EXPECT_EQ(Gameplay(replay.lines), Gameplay(made.lines)) << Joined(replay.lines);
  for (const char* line :
       {"I OnApplicationPause isPaused = True", "I OnApplicationPause isPaused = False"})
    EXPECT_NE(Joined(replay.lines).find(line), std::string::npos) << line;
}

// A recording from the unchanged sample package, replayed on this test's package; and the
// same file cut or changed. Each run stops at the start: exit 2, one error line.
TEST_F(ReplaySessionTest, AReplayForAnotherPackageOrADamagedOneStopsWithOneLine) {
  auto made = testsupport::RunProgram(
      testsupport::GameExecutable(),
      {"--headless", "--package", testsupport::BuiltPackage(), "--persistent-dir", dir_ / "made",
       "--frames", "30", "--record", file_});
  ASSERT_EQ(made.exitCode, 0) << Joined(made.lines);
  // A start that stops says one plain line on standard error and nothing else.
  const auto both = testsupport::ChildProcess::Capture::StdoutAndStderr;
  auto other = Replay({}, both);
  EXPECT_EQ(other.exitCode, 2);
  ASSERT_EQ(other.lines.size(), 1u) << Joined(other.lines);
  EXPECT_NE(other.lines[0].find("replay made for another package"), std::string::npos);

  std::ifstream in(file_);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(file_, std::ios::trunc) << text.substr(0, text.size() - 20);
  auto cut = Replay({}, both);
  EXPECT_EQ(cut.exitCode, 2);
  ASSERT_EQ(cut.lines.size(), 1u) << Joined(cut.lines);
  EXPECT_NE(cut.lines[0].find("session.rpl: line 35: cut short"), std::string::npos)
      << cut.lines[0];
}

}  // namespace

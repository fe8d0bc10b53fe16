// The game's scripts failing at start: a headless run stops with a non-zero exit code; a
// window shows the error screen, F5 runs the fixed start again, Escape quits.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "engine/assets/png_image.h"
#include "scripted_game.h"
#include "support/child_process.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"
#include "xvfb_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::Joined;

std::string GameScript(const std::string& onInitOk, const std::string& atLoad = "") {
  return "Game = Game or {}\n" + atLoad + "function Game.OnInitOK()\n  " + onInitOk +
         "\nend\nreturn Game\n";
}

// The sample content with its Game.lua (or a line of Main.lua) replaced, packed.
std::string PackBroken(const fs::path& dir, const std::string& game, const std::string& mainTail) {
  // An empty game text keeps the sample's own Game.lua, so a case can break Main.lua alone.
  e2etest::ContentFiles files;
  if (!game.empty()) files["lua/Logic/Game.lua"] = game;
  return e2etest::PackScriptedGame(dir, mainTail, {}, files);
}

TEST(StartErrorTest, AHeadlessRunWhoseScriptsFailAtStartStopsWithExitCode1) {
  struct Case {
    const char* name;
    std::string game, mainTail, place;
  };
  // The 24 counts the sample's Main.lua lines ahead of the added tail, so a change in that file's
  // length moves it. The other two places depend only on GameScript.
  for (const Case& c :
       {Case{"Main.lua", "", "\nerror('main boom')\n", "Main.lua:24: main boom"},
        Case{"Game.lua at load", GameScript("", "error('load boom')\n"), "",
             "Logic/Game.lua:2: load boom"},
        Case{"Game.OnInitOK", GameScript("error('init boom')"), "", "Logic/Game.lua:3: init boom"}}) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    std::string package = PackBroken(dir.path(), c.game, c.mainTail);
    auto run = e2etest::RunHeadlessGame(package, dir / "persistent", "30");
    EXPECT_EQ(run.exitCode, 1) << Joined(run.lines);
    // With "E " in front, the place must open the error message, not merely occur somewhere in it.
    EXPECT_NE(Joined(run.lines).find("E " + c.place), std::string::npos) << Joined(run.lines);
    EXPECT_NE(Joined(run.lines).find("E the game's scripts failed at start (above): the run stops"),
              std::string::npos);
  }
}

// Runs the game in a real window on a private X display, with a package whose Game.OnInitOK raises
// an error. The tests start it with Game(), wait for kShown and then press keys.
class StartErrorWindowTest : public ::testing::Test {
 protected:
  // The display is chosen before a test can call Game(), since the game's process needs it to open
  // its window.
  void SetUp() override {
    ASSERT_EQ(access("/usr/bin/xdotool", X_OK), 0) << "xdotool missing (scripts/setup-deps)";
    ASSERT_FALSE(x_.Display().empty()) << "Xvfb did not start (scripts/setup-deps installs it)";
    x_.UseForWindows();
    package_ = PackBroken(dir_.path(), GameScript("error('init boom')"), "");
  }
  // Returns the running game; the caller owns it and ends it with a key or a signal. --watch names
  // the content folder, where a script can be repaired while the package itself stays broken.
  std::unique_ptr<testsupport::ChildProcess> Game(std::vector<std::string> extra) {
    std::vector<std::string> args{"--package",         package_,         "--persistent-dir",
                                  dir_ / "persistent", "--window-scale", "0.25",
                                  "--no-vsync",        "--watch",        dir_ / "content"};
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<testsupport::ChildProcess>(testsupport::GameExecutable(), args);
  }
  // xdotool sends a key to the focused window, so the game's window is found and focused first.
  // The ASSERT leaves only this helper: the test goes on and fails later, when it waits for the
  // key's effect.
  void Key(const std::string& key) {
    auto found = testsupport::RunProgram("/usr/bin/xdotool", {"search", "--name", "VuzOzez"}, 10s);
    ASSERT_FALSE(found.lines.empty());
    testsupport::RunProgram("/usr/bin/xdotool", {"windowfocus", found.lines.front()}, 10s);
    testsupport::RunProgram("/usr/bin/xdotool", {"key", key}, 10s);
  }
  const std::string kShown =
      "E the game's scripts failed at start (above): the window shows the error; F5 reload, "
      "Escape quit";

  testsupport::XvfbServer x_;
  testsupport::TempDir dir_;
  std::string package_;
};

TEST_F(StartErrorWindowTest, TheErrorScreenShowsAndEscapeQuitsWithExitCode1) {
  std::string shot = dir_ / "last.png";
  auto game = Game({"--screenshot", shot});
  ASSERT_TRUE(game->WaitForLine(kShown, 60s)) << Joined(game->Lines());
  // The log line can come before the screen is drawn, so the window gets a moment before the key
  // ends the run.
  std::this_thread::sleep_for(300ms);
  Key("Escape");
  // Quitting by hand does not turn the failed start into a success: the code is 1, as in a
  // headless run.
  EXPECT_EQ(game->Wait(30s), 1) << Joined(game->Lines());
  // The last frame is the error screen's dark red, not the loading screen.
  std::string png = testsupport::ReadFile(shot);
  engine::RgbaImage image;
  std::string error;
  ASSERT_TRUE(
      engine::DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &image, &error))
      << error;
  // Offset of a pixel in the middle row, four from the right edge, at four bytes a pixel. For a
  // 270x480 image that is (240 * 270 + 266) * 4 = 260264.
  size_t at = (size_t(image.height / 2) * image.width + image.width - 4) * 4;
  // A tolerance of 8 accepts red 33 to 49, green 5 to 21 and blue 10 to 26, so red still has to
  // dominate.
  EXPECT_NEAR(image.rgba[at], 41, 8);
  EXPECT_NEAR(image.rgba[at + 1], 13, 8);
  EXPECT_NEAR(image.rgba[at + 2], 18, 8);
}

TEST_F(StartErrorWindowTest, F5AfterTheScriptIsFixedStartsTheGame) {
  auto game = Game({});
  ASSERT_TRUE(game->WaitForLine(kShown, 60s)) << Joined(game->Lines());
  // Overwrites the script in the watched folder, not in the package: F5 has to pick up this text
  // for the start to succeed.
  testsupport::WriteFile(dir_ / "content/lua/Logic/Game.lua",
                         GameScript("Harnwick.Util.Log('the fixed start')"));
  std::this_thread::sleep_for(300ms);
  Key("F5");
  EXPECT_TRUE(game->WaitForLine("I F5: the game started", 10s)) << Joined(game->Lines());
  // Not waited for: OnInitOK logs this during the start, so it must already be there once the game
  // is reported as started.
  EXPECT_NE(Joined(game->Lines()).find("I the fixed start"), std::string::npos);
  game->Signal(SIGTERM);
  EXPECT_EQ(game->Wait(30s), 0);
}

}  // namespace

namespace {

// A script error every frame: one line, then its count, not a line a frame.
TEST(RepeatedErrorTest, AnErrorEveryFrameIsLoggedOnceThenCounted) {
  testsupport::TempDir dir;
  std::string package = e2etest::PackScriptedGame(
      dir.path(), "\nUpdateBeat:Add(function() error('every frame') end)\n");
  ASSERT_FALSE(package.empty());
  auto run = e2etest::RunHeadlessGame(package, dir / "persistent", "3");
  // An error in a frame event, unlike one at start, does not end the run or change its exit code.
  EXPECT_EQ(run.exitCode, 0);
  int copies = 0;
  long counted = 0;
  for (const auto& l : run.lines) {
    // Counts the full error lines. The summary lines begin with "E … repeated" and so are not
    // taken for copies.
    if (l.rfind("E UpdateBeat: ", 0) == 0 && l.find("every frame") != std::string::npos) ++copies;
    std::smatch m;
    static const std::regex count("^E … repeated ([0-9]+) times: UpdateBeat: .*every frame");
    // The repeats may be spread over several summary lines, so their numbers are added up.
    if (std::regex_search(l, m, count)) counted += std::stol(m[1]);
  }
  EXPECT_EQ(copies, 1) << Joined(run.lines);
  // Three seconds at 60 frames are about 180 errors; 120 leaves room for the frames before the
  // script runs.
  EXPECT_GE(counted, 120) << Joined(run.lines);
}

}  // namespace

namespace {

// A port on loopback where nothing listens: bound, then closed again.
int FreePort() {
  // The port stays 0 in the zeroed address, so the system picks a free one and getsockname reads
  // it back. listen is not called, and the socket is closed before the number is returned in host
  // byte order.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  bind(fd, reinterpret_cast<sockaddr*>(&a), n);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  close(fd);
  return ntohs(a.sin_port);
}

// Faults of the scripts' calls that used to pass without a useful line: a misspelled panel
// names its bundle and the script's line; reports to a service nobody runs warn once.
TEST(ScriptCallFaultTest, AMisspelledPanelNamesTheLineAndAnUnreachableServiceWarnsOnce) {
  testsupport::TempDir dir;
  const std::string address = "http://127.0.0.1:" + std::to_string(FreePort());
  // In four seconds the script sends a report at every thirtieth frame, about eight in all, so a
  // warning per report would show up in the count below. The misspelled panel is asked for once,
  // at frame 90.
  std::string package = e2etest::PackScriptedGame(
      dir.path(),
      "\nlocal frames = 0\n"
      "UpdateBeat:Add(function()\n"
      "  frames = frames + 1\n"
      "  if frames % 30 == 0 then MyGameAnalyticsMgr.GetInstance():Dot(1, {n = frames}) end\n"
      "  if frames == 90 then\n"
      "    Harnwick.LuaHelper.GetPanelManager():CreatePanel('Dialy', function() end)\n"
      "  end\n"
      "end)\n",
      [&](nlohmann::ordered_json& s) { s["analyticsUrl"] = address; });
  ASSERT_FALSE(package.empty());
  auto run = e2etest::RunHeadlessGame(package, dir / "persistent", "4");
  std::string all = Joined(run.lines);
  EXPECT_EQ(run.exitCode, 0) << all;
  // The bundle's name is the panel's in lower case. The line number is left open, as it depends on
  // the length of the sample's Main.lua.
  std::regex misspelled(
      R"(^E GetRealAssetPath Error:>>dialy\.zbund, no such bundle, called at Main\.lua:[0-9]+$)");
  int named = 0, warned = 0;
  for (const auto& l : run.lines) {
    named += std::regex_match(l, misspelled);
    // Matches the start of the line only: the reason in the brackets may differ between systems.
    warned += l.rfind("W analytics: " + address + " cannot be reached (", 0) == 0;
  }
  EXPECT_EQ(named, 1) << all;
  EXPECT_EQ(warned, 1) << all;
}

}  // namespace

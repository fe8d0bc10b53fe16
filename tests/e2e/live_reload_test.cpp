// Live reload against the real executable: a running game sees an edited script, keeps its
// state, and goes on with the old code when an edit does not compile; the
// installed script bundle keeps the last good edit for the next start.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "scripted_game.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Counts frames in a table that a reload replaces; the state must survive.
std::string GameScript(const std::string& version, bool broken = false) {
  return std::string("local Util = Harnwick.Util\n") +
         "Game = {}\n"
         "Game.count = 0\n"
         "function Game.Tick()\n"
         "  Game.count = Game.count + 1\n"
         "  if Game.count % 20 == 0 then Util.Log(\"tick " +
         version + " \" .. Game.count) end\n" + (broken ? "  if then\n" : "") +
         "end\n"
         "function Game.OnInitOK()\n"
         "  UpdateBeat:Add(function() Game.Tick() end)\n"
         "end\n"
         "return Game\n";
}

// The count in the last line "tick <version> N" seen so far, or -1.
long LastCount(const std::vector<std::string>& lines, const std::string& version) {
  long n = -1;
  std::regex re("tick " + version + " ([0-9]+)");
  for (const auto& l : lines) {
    std::smatch m;
    if (std::regex_search(l, m, re)) n = std::stol(m[1]);
  }
  return n;
}

TEST(LiveReloadTest, AnEditedScriptRunsInTheLiveGameAndABrokenOneLeavesTheOldCode) {
  testsupport::TempDir dir;
  ASSERT_FALSE(
      e2etest::PackScriptedGame(dir.path(), "", {}, {{"lua/Logic/Game.lua", GameScript("v1")}})
          .empty());
  fs::path content = dir / "content";
  fs::path script = content / "lua/Logic/Game.lua";

  testsupport::ChildProcess game(testsupport::GameExecutable(),
                                 {"--headless", "--package", dir / "package", "--persistent-dir",
                                  dir / "persistent", "--watch", content.string()});
  ASSERT_TRUE(game.WaitForLine("tick v1 40", 20s));

  testsupport::WriteFile(script, GameScript("v2"));
  ASSERT_TRUE(game.WaitForLine("tick v2", 5s));
  // The frame count went on from where v1 left it: the table kept its state.
  EXPECT_GT(LastCount(game.Lines(), "v2"), LastCount(game.Lines(), "v1"));

  testsupport::WriteFile(script, GameScript("v3", true));
  ASSERT_TRUE(game.WaitForLine("E live reload: ", 5s));
  long before = LastCount(game.Lines(), "v2");
  ASSERT_TRUE(game.WaitForLine("tick v2 " + std::to_string(before + 20), 5s));
  EXPECT_EQ(LastCount(game.Lines(), "v3"), -1);
  bool named = false;
  for (const auto& l : game.Lines())
    if (l.rfind("E live reload: Logic/Game.lua:7:", 0) == 0) named = true;
  EXPECT_TRUE(named) << "the error names the file (inside content/lua) and line";

  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(10s), 0);
  EXPECT_NE(testsupport::Joined(game.Lines()).find("I live reload: rebuilt "), std::string::npos);

  // Started again from the same package: the data folder that live reload changed is
  // installed again from it, so the packed v1 runs (a script reverted after the run is
  // reverted in the game too). Packed again from the edited sources, the edit runs.
  auto again = testsupport::RunProgram(testsupport::GameExecutable(),
                                       {"--headless", "--package", dir / "package",
                                        "--persistent-dir", dir / "persistent", "--frames", "60"});
  ASSERT_EQ(again.exitCode, 0);
  EXPECT_GT(LastCount(again.lines, "v1"), 0) << testsupport::Joined(again.lines);
  EXPECT_EQ(LastCount(again.lines, "v2"), -1);
  testsupport::WriteFile(script, GameScript("v2"));
  ASSERT_EQ(testsupport::RunProgram(VUZ_BINARY_DIR "/apps/pack/vuzozez-pack",
                                    {content.string(), dir / "package"})
                .exitCode,
            0);
  auto repacked = testsupport::RunProgram(
      testsupport::GameExecutable(), {"--headless", "--package", dir / "package",
                                      "--persistent-dir", dir / "persistent", "--frames", "60"});
  ASSERT_EQ(repacked.exitCode, 0);
  EXPECT_GT(LastCount(repacked.lines, "v2"), 0) << testsupport::Joined(repacked.lines);
}

}  // namespace

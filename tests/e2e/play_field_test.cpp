// The play field in the real executable, headless: a package whose game script launches the
// turret and spawns blocks with known hit points; its callbacks tell what happened.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "scripted_game.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunProgram;

// The first case packs a copy of the content with this script as Game.lua, plays it for 8 seconds
// and reads the outcome from the log; the second plays the built package unchanged for 20 seconds.
// The script fixes type and hit points by block index, so the patterns can name exact numbers.
// CountMatching turns each pattern into a number of lines: 0 proves absence, while at least 1
// allows for repeated rows.
const char* const kTestGame = R"(
local Util = Harnwick.Util
local Level = require("Logic/PlayField")
Game = {}
function Game.OnInitOK()
  Util.Log("Game.OnInitOK")
  Level.startY = -150        -- near the line: a block that lives reaches it in about 4 s
  Level.shootRate = 0.05
  Level.attack = 1
  -- Block 1 gives coins and burst 1, block 2 stars; block 3 is too tough to die.
  Level.TypeOf = function(row, i) if i == 2 then return 5 end return 1 end
  Level.BloodOf = function(row, i) if i == 3 then return 1000000000 end return 2 end
  Level.Start()
end
return Game
)";

using testsupport::Joined;

class PlayFieldProcessTest : public ::testing::Test {
 protected:
  std::vector<std::string> Args(const std::string& package, const std::string& seconds) {
    return {"--headless",       "--package", package, "--persistent-dir",
            dir / "persistent", "--seconds", seconds};
  }
  testsupport::TempDir dir;
};

TEST_F(PlayFieldProcessTest, BlocksDieWithTheirEffectsAndTheToughOneReachesTheLine) {
  const std::string package =
      e2etest::PackScriptedGame(dir.path(), "", {}, {{"lua/Logic/Game.lua", kTestGame}});
  ASSERT_FALSE(package.empty());

  auto run = RunProgram(testsupport::GameExecutable(), Args(package, "8"));
  std::string all = Joined(run.lines);
  EXPECT_EQ(run.exitCode, 0) << all;
  EXPECT_EQ(e2etest::CountMatching(run.lines, "^E "), 0) << all;
  EXPECT_EQ(e2etest::CountMatching(run.lines, "Level: started"), 1) << all;
  // Exactly used up: "0" left of the initial 2; the coins or stars are already flying.
  EXPECT_GE(e2etest::CountMatching(run.lines, "block died, 0 of 2, type 1, effects [1-9]"), 1)
      << all;
  EXPECT_GE(e2etest::CountMatching(run.lines, "block died, 0 of 2, type 5, effects [1-9]"), 1)
      << all;
  EXPECT_GE(e2etest::CountMatching(run.lines, "a block reached the line"), 1) << all;
  EXPECT_EQ(e2etest::CountMatching(run.lines, "of 1000000000"), 0) << all;
}

TEST_F(PlayFieldProcessTest, TheBuiltPackagePlaysTwentySecondsWithoutAnError) {
  auto run = RunProgram(testsupport::GameExecutable(), Args(testsupport::BuiltPackage(), "20"));
  std::string all = Joined(run.lines);
  EXPECT_EQ(run.exitCode, 0) << all;
  EXPECT_EQ(e2etest::CountMatching(run.lines, "^E "), 0) << all;
  // The sample game left alone on its menu plays a demo level.
  EXPECT_EQ(e2etest::CountMatching(run.lines, "^I Level: demo start$"), 1) << all;
}

}  // namespace

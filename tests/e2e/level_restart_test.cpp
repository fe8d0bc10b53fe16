// The sample game's level restarted from its game over: the finger held bottom right aims
// the turret away so the blocks overflow; Restart brings one fresh field, on which the turret
// alone scores until the next game over.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "scripted_game.h"
#include "support/child_process.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"

namespace {

// The press is queued again on each frame until the first game over. Then restartAt is set, once,
// and the finger is lifted before the tap, so it no longer aims the turret in the second game. The
// fields are counted 60 frames later, when the restart has had time to act.
constexpr const char* kRestartAfterOverflow = R"lua(

local frames, restartAt = 0, nil
UpdateBeat:Add(function()
  frames = frames + 1
  if frames == 80 then Input.QueueTap(540, 1110) return end  -- Play
  if frames < 90 or not (Level and Level.s) then return end
  if not restartAt then
    if Level.s.over then
      restartAt = frames
      Input.QueuePointer(1075, 5, false)
      Input.QueueTap(540, 760)  -- Restart
    else
      Input.QueuePointer(1075, 5, true)
    end
  elseif frames == restartAt + 60 then
    local parent = Harnwick.LuaHelper.GetDefultObjectManager().MainGameParent
    Harnwick.Util.Log("fields " .. parent.transform.childCount)
  end
end)
)lua";

TEST(LevelRestartTest, RestartReplacesTheFieldAndTheTurretScoresOnTheNewOne) {
  testsupport::TempDir dir;
  std::string package = e2etest::PackScriptedGame(dir.path(), kRestartAfterOverflow);
  ASSERT_FALSE(package.empty());
  auto run =
      e2etest::RunHeadlessGame(package, dir / "persistent", "120", std::chrono::seconds(120));
  ASSERT_EQ(run.exitCode, 0);
  std::string log = testsupport::Joined(run.lines);
  EXPECT_EQ(log.find("\nE "), std::string::npos) << log;
  std::regex over("I Level: game over, score ([0-9]+), coins [0-9]+");
  // In the order of the log: first the game with the turret held away, then the one after the
  // restart.
  std::vector<long> scores;
  for (std::sregex_iterator i(log.begin(), log.end(), over), end; i != end; ++i)
    scores.push_back(std::stol((*i)[1].str()));
  // Must be fatal, since both entries are read next.
  ASSERT_EQ(scores.size(), 2u) << log;
  EXPECT_GT(scores[1], scores[0]) << log;
  // "fields 1" shows that the old field is gone; one left beside the new would log 2.
  for (const char* line : {"I Level: restart", "I fields 1"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // The newline keeps longer messages with the same beginning out of the count, which is one start
  // for Play and one for Restart.
  std::regex start("I Level: start\n");
  EXPECT_EQ(
      std::distance(std::sregex_iterator(log.begin(), log.end(), start), std::sregex_iterator()), 2)
      << log;
}

}  // namespace

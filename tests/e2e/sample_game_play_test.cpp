// The sample game played from outside: scripted pointer input (added to a copy of the
// content's Main.lua) starts a level, lets it overflow into the game over, continues through
// the rewarded video, and the scripts' own log lines tell what happened.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/child_process.h"
#include "support/files.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Taps Play when the menu is up; then holds the finger in the top corner, so the turret fires
// away from the blocks and they overflow; at the game over taps Continue, then lets go.
constexpr const char* kScriptedPlay = R"lua(

local playFrames, overAt = 0, nil
UpdateBeat:Add(function()
  playFrames = playFrames + 1
  if playFrames == 80 then Input.QueueTap(540, 1110) return end
  if playFrames < 90 then return end
  if Level and Level.s and Level.s.over and not overAt then
    overAt = playFrames
    Input.QueuePointer(1075, 5, false)
    Input.QueueTap(540, 920)
  elseif not overAt or (Level.s and not Level.s.over and Level.s.continued and playFrames > overAt + 400) then
    Input.QueuePointer(1075, 5, true)
  end
end)
)lua";

TEST(SampleGamePlayTest, ALevelPlaysToGameOverAndContinuesThroughTheRewardedVideo) {
  testsupport::TempDir dir;
  fs::path content = dir / "content";
  fs::copy(VUZ_BINARY_DIR "/content-staged", content, fs::copy_options::recursive);
  testsupport::WriteFile(content / "lua/Main.lua",
                         testsupport::ReadFile(content / "lua/Main.lua") + kScriptedPlay);
  auto pack = testsupport::RunProgram(VUZ_BINARY_DIR "/apps/pack/vuzozez-pack",
                                      {content.string(), dir / "package"});
  ASSERT_EQ(pack.exitCode, 0);

  auto run = testsupport::RunProgram(
      testsupport::GameExecutable(),
      {"--headless", "--package", dir / "package", "--persistent-dir", dir / "persistent",
       "--seconds", "120"},
      std::chrono::seconds(120));
  ASSERT_EQ(run.exitCode, 0);
  std::string log;
  for (const auto& l : run.lines) log += l + "\n";
  for (const char* line : {"I Game: loaded, main menu", "I Menu: play", "I Level: start",
                           "I Level: rewarded video rewarded", "I Level: continued"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(log, m, std::regex("I Level: game over, score ([0-9]+), coins ([0-9]+)")))
      << log;
  EXPECT_NE(log.find("I Services: score " + m[1].str()), std::string::npos) << log;
  EXPECT_EQ(log.find("\nE "), std::string::npos) << log;
}

}  // namespace

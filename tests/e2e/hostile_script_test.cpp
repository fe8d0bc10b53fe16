// The game process against scripts that never return or end it: os.exit ends it at once with
// the code (its worker thread stopped first), an endless interpreted loop is interrupted and
// the game goes on, and a stall the watchdog cannot interrupt ends the process with 124.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "scripted_game.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

// Runs `body` once, in the frame listener of frame 30.
std::string AtFrame30(const std::string& body) {
  return "\nlocal frames = 0\nUpdateBeat:Add(function()\n  frames = frames + 1\n"
         "  if frames ~= 30 then return end\n  " +
         body + "\nend)\n";
}

TEST(HostileScriptTest, ExitsAndStallsEndTheProcessAsTheyShould) {
  struct Case {
    const char* name;
    std::string body;
    int code;
    const char* line;  // a log line the run must show
    bool noVideos = false;
  } cases[] = {
      {"os.exit(3)", "os.exit(3)", 3, "process ends with exit code 3"},
      {"os.exit(false)", "os.exit(false)", 1, "process ends with exit code 1"},
      {"nested rewarded videos from a raising callback",
       "local mgr = RewardedVideoMgr.getInstance()\n"
       "  local function again() mgr:ShowRewardedVideo(again) error('flood') end\n"
       "  pcall(mgr.ShowRewardedVideo, mgr, again)",
       0, "too many nested calls from the host into scripts", true},
      {"interpreted loop", "jit.off() while true do end", 0, "script ran for more than 1 s"},
      // The report names the host's outermost call: the frame event's dispatcher, called by
      // a kept handle.
      {"compiled loop", "local x = 0 for i = 1, 1e18 do x = x + i % 7 end", 124,
       "in event.lua:45 and cannot be interrupted (compiled code)"},
      {"loop that catches the interruption",
       "jit.off() while true do pcall(function() while true do end end) end", 124,
       "in event.lua:45 and went on after being interrupted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    std::string package = e2etest::PackScriptedGame(dir.path(), AtFrame30(c.body), [&c](auto& s) {
      s["scriptWatchdogSeconds"] = 1;
      if (c.noVideos) s["adSdk"]["availableAtStart"] = s["adSdk"]["rewardedAvailable"] = false;
    });
    ASSERT_FALSE(package.empty());
    auto started = std::chrono::steady_clock::now();
    auto run = e2etest::RunHeadlessGame(package, dir / "persistent", "3", std::chrono::seconds(30));
    EXPECT_EQ(run.exitCode, c.code) << testsupport::Joined(run.lines);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_NE(testsupport::Joined(run.lines).find(c.line), std::string::npos)
        << testsupport::Joined(run.lines);
  }
}

}  // namespace

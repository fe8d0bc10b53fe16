// The seed's reach: a run and its repeat with the same --seed draw the same numbers from every
// random source, write the same log and the same picture; another seed gives another game; a
// run without --seed names its seed, and that seed repeats it.
#include <gtest/gtest.h>

#include <regex>

#include "scripted_game.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Joined;

// One line of draws from each source the scripts reach, at the first frame and once the
// level has run a while (the menu, the demo level, particles and shots drew meanwhile).
constexpr const char* kDraws = R"lua(

local frame = 0
UpdateBeat:Add(function()
  frame = frame + 1
  if frame ~= 1 and frame ~= 300 then return end
  print(string.format("draws %d: Util %s math %s %.17g Random %s %.9g GameTools %s udid %s",
    frame, Harnwick.Util.Random(0, 1000000), math.random(1000000), math.random(),
    Random.Range(0, 1000000), Random.value, table.concat(GameTools.RandomFunction(4, 0, 1000), ","),
    GameTools.GetUdid()))
end)
)lua";

// Where two logs part, for the failure message (gtest shows only the first lines of each).
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    std::string x = i < a.size() ? a[i] : "(none)", y = i < b.size() ? b[i] : "(none)";
    if (x != y) return "line " + std::to_string(i + 1) + ":\n  " + x + "\n  " + y;
  }
  return "";
}

class RepeatableRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    package_ = e2etest::PackScriptedGame(dir_.path(), kDraws);
    ASSERT_FALSE(package_.empty());
  }
  // A headless run in a fresh data folder; its log with that folder's name taken out.
  std::vector<std::string> Run(std::vector<std::string> more, const std::string& shot = "") {
    std::string persistent = dir_ / ("data" + std::to_string(++runs_));
    std::vector<std::string> args = {"--headless", "--package", package_, "--persistent-dir",
                                     persistent,   "--seconds", "10",     "--window-scale",
                                     "0.25"};
    if (!shot.empty()) args.insert(args.end(), {"--screenshot", dir_ / shot});
    args.insert(args.end(), more.begin(), more.end());
    auto run = testsupport::RunProgram(testsupport::GameExecutable(), args);
    EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
    std::vector<std::string> lines;
    for (auto line : run.lines) {
      // The settings' analytics address has no server here: when its refusal comes back
      // depends on the web thread, as any live answer's does (only a recording pins those).
      if (line.rfind("W analytics: ", 0) == 0) continue;
      for (size_t at; (at = line.find(persistent)) != std::string::npos;)
        line.replace(at, persistent.size(), "DATA");
      for (size_t at; (at = line.find(shot)) != std::string::npos && !shot.empty();)
        line.replace(at, shot.size(), "SHOT");
      lines.push_back(line);
    }
    return lines;
  }
  static std::string Draws(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
      if (l.rfind("I draws ", 0) == 0) out += l + "\n";
    return out;
  }

  testsupport::TempDir dir_;
  std::string package_;
  int runs_ = 0;
};

TEST_F(RepeatableRunTest, TheSameSeedGivesTheSameLogAndPictureAndAnotherSeedAnotherGame) {
  auto first = Run({"--seed", "12345"}, "a.png");
  auto again = Run({"--seed", "12345"}, "b.png");
  ASSERT_EQ(std::count_if(first.begin(), first.end(),
                          [](const std::string& l) { return l.rfind("I draws ", 0) == 0; }),
            2)
      << Joined(first);
  EXPECT_EQ(again, first) << FirstDifference(again, first);
  EXPECT_EQ(testsupport::ReadFile(dir_ / "a.png"), testsupport::ReadFile(dir_ / "b.png"));

  auto other = Run({"--seed", "12346"}, "c.png");
  EXPECT_NE(Draws(other), Draws(first));
  // Each source on its own, at both frames: the udid, the ad SDK's advertiser id, the picture.
  std::regex word("(Util|math|Random|GameTools|udid) ([^ ]+)");
  auto sources = [&](const std::string& draws) {
    std::vector<std::string> out;
    for (std::sregex_iterator it(draws.begin(), draws.end(), word), end; it != end; ++it)
      out.push_back((*it)[0]);
    return out;
  };
  auto a = sources(Draws(first)), c = sources(Draws(other));
  ASSERT_EQ(a.size(), c.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NE(a[i], c[i]);
  EXPECT_NE(testsupport::ReadFile(dir_ / "a.png"), testsupport::ReadFile(dir_ / "c.png"));
}

TEST_F(RepeatableRunTest, ARunWithoutASeedNamesItAndThatSeedRepeatsIt) {
  auto unseeded = Run({});
  std::smatch m;
  std::string all = Joined(unseeded);
  ASSERT_TRUE(std::regex_search(all, m, std::regex("\nI seed (-?[0-9]+)\n|^I seed (-?[0-9]+)\n")))
      << all;
  std::string seed = m[1].matched ? m[1].str() : m[2].str();
  auto repeated = Run({"--seed", seed});
  EXPECT_EQ(repeated, unseeded) << FirstDifference(repeated, unseeded);
}

}  // namespace

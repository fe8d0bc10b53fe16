// Screenshots of the game as the executable writes them, headless on the software surface
// and from a real window under Xvfb, against the stored images in tests/e2e/screenshots/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/child_process.h"
#include "support/game_paths.h"
#include "support/image_compare.h"
#include "support/temp_dir.h"
#include "xvfb_server.h"

namespace {

namespace fs = std::filesystem;
using testsupport::BuiltPackage;
using testsupport::GameExecutable;
using testsupport::RunProgram;

std::string Stored(const std::string& name) {
  return VUZ_SOURCE_DIR "/tests/e2e/screenshots/" + name + ".png";
}

using testsupport::Joined;

class ScreenshotTest : public ::testing::Test {
 protected:
  testsupport::RunResult Game(std::vector<std::string> more, bool headless = true) {
    // One seed, so the level's blocks stand where the stored pictures have them.
    std::vector<std::string> args = {
        "--package",      BuiltPackage(), "--persistent-dir", dir / "persistent",
        "--window-scale", "0.5",          "--seed",           "7"};
    if (headless) args.insert(args.begin(), "--headless");
    args.insert(args.end(), more.begin(), more.end());
    return RunProgram(GameExecutable(), args);
  }
  testsupport::TempDir dir;
};

// Frames after start at which each screen is shown.
struct Shot {
  const char* name;
  const char* frames;
} const kShots[] = {
    {"loading", "30"},  // the game's loading phase, bar half way
    {"menu", "150"},    // the main panel, its open effect done
    {"level", "600"},   // 10 s: the demo level the idle menu starts
};

TEST_F(ScreenshotTest, HeadlessScreensMatchTheStoredImages) {
  for (const Shot& s : kShots) {
    std::string out = dir / (std::string(s.name) + ".png");
    auto run = Game({"--frames", s.frames, "--screenshot", out});
    ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
    auto cmp =
        testsupport::CompareWithStored(out, Stored(s.name), std::string("headless-") + s.name);
    EXPECT_TRUE(cmp.matches) << s.name << ": " << cmp.message;
  }
}

TEST_F(ScreenshotTest, ARealWindowUnderXvfbShowsTheSameScreens) {
  testsupport::XvfbServer x;
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start (scripts/setup-deps installs it)";
  x.UseForWindows();
  for (const Shot& s : kShots) {
    std::string out = dir / (std::string(s.name) + "-window.png");
    auto run =
        Game({"--frames", s.frames, "--fixed-time", "--no-vsync", "--screenshot", out}, false);
    ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
    ASSERT_NE(Joined(run.lines).find("I window 540x960"), std::string::npos) << Joined(run.lines);
    auto cmp = testsupport::CompareWithStored(out, Stored(s.name), std::string("window-") + s.name);
    EXPECT_TRUE(cmp.matches) << s.name << ": " << cmp.message;
  }
}

TEST_F(ScreenshotTest, ScreenshotEveryWritesOnePerIntervalOfGameTime) {
  auto run = Game({"--seconds", "1.2", "--screenshot-every", "0.5", dir / "shots"});
  ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
  for (const char* name : {"shot-0001.png", "shot-0002.png", "shot-0003.png"})
    EXPECT_GT(fs::file_size(dir / ("shots/" + std::string(name))), 1000u) << name;
  EXPECT_FALSE(fs::exists(dir / "shots/shot-0004.png"));
}

TEST_F(ScreenshotTest, BadScreenshotRequestsAreReported) {
  // A flag error: one line, exit 2.
  for (auto args : {std::vector<std::string>{"--screenshot-every", "0", "d"},
                    std::vector<std::string>{"--screenshot-every", "x", "d"},
                    std::vector<std::string>{"--screenshot-every", "1"},
                    std::vector<std::string>{"--window-scale", "0"}}) {
    auto run = Game(args);
    EXPECT_EQ(run.exitCode, 2) << args[0] << " " << args[1] << "\n" << Joined(run.lines);
  }
  // A folder that is not there is refused, not made: a flag error.
  std::string blocked = dir / "file-not-folder";
  testsupport::RunProgram("/bin/sh", {"-c", "echo x > " + blocked});
  for (const std::string& missing : {blocked, std::string("/missing/dir")}) {
    auto refused = Game({"--frames", "2", "--screenshot", missing + "/out.png"});
    EXPECT_EQ(refused.exitCode, 2) << Joined(refused.lines);
    EXPECT_FALSE(std::filesystem::exists("/missing"));
  }
  // A file that cannot be written (even by root): an error naming it, exit 1.
  auto run = Game({"--frames", "2", "--screenshot", "/proc/out.png"});
  EXPECT_EQ(run.exitCode, 1) << Joined(run.lines);
  EXPECT_NE(Joined(run.lines).find("E screenshot /proc/out.png not written"), std::string::npos)
      << Joined(run.lines);
}

}  // namespace

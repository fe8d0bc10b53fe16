// The game in a real window under Xvfb, played with the real mouse and keyboard (xdotool):
// a click on PLAY starts the level through SDL's events, and Escape pauses it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/child_process.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"
#include "xvfb_server.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Joined;

testsupport::RunResult Xdotool(std::vector<std::string> args) {
  return testsupport::RunProgram("/usr/bin/xdotool", std::move(args), 10s);
}

TEST(WindowInputTest, ARealClickStartsTheLevelAndEscapePausesIt) {
  ASSERT_EQ(access("/usr/bin/xdotool", X_OK), 0) << "xdotool missing (scripts/setup-deps)";
  testsupport::XvfbServer x;
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start (scripts/setup-deps installs it)";
  setenv("DISPLAY", x.Display().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_RENDER_DRIVER", "software", 1);
  // As in the window screenshot test: the X client libraries' lifelong allocations.
  if (const char* asan = std::getenv("ASAN_OPTIONS"))
    setenv("ASAN_OPTIONS", (std::string(asan) + ":detect_leaks=0").c_str(), 1);

  testsupport::TempDir dir;
  testsupport::ChildProcess game(
      testsupport::GameExecutable(),
      {"--package", testsupport::BuiltPackage(), "--persistent-dir", dir / "persistent",
       "--window-scale", "0.5", "--no-vsync", "--seconds", "60"});
  ASSERT_TRUE(game.WaitForLine("I Menu: main panel open", 60s)) << Joined(game.Lines());
  std::this_thread::sleep_for(500ms);  // the panel's open effect
  auto found = Xdotool({"search", "--name", "VuzOzez"});
  ASSERT_EQ(found.exitCode, 0) << Joined(found.lines);
  ASSERT_FALSE(found.lines.empty());
  const std::string window = found.lines.front();

  // PLAY sits at (540, 1110) of the 1080x1920 screen, y up: (270, 405) in the 540x960 window.
  Xdotool({"mousemove", "--window", window, "270", "405"});
  std::this_thread::sleep_for(200ms);
  Xdotool({"click", "1"});
  EXPECT_TRUE(game.WaitForLine("I Menu: play", 10s)) << Joined(game.Lines());

  Xdotool({"windowfocus", window});
  Xdotool({"key", "Escape"});
  EXPECT_TRUE(game.WaitForLine("I Level: paused", 10s)) << Joined(game.Lines());

  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(30s), 0);
}

}  // namespace

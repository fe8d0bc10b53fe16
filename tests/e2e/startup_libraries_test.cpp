// What the game's process loads: a headless start maps no window, sound, font or HTTP
// library; drawing a frame loads the media library; without that library the run says so in
// one line and ends as a failed run (its screenshot cannot be made), not a crash.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/files.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::GameExecutable;
using testsupport::Joined;

bool Maps(pid_t pid, const std::string& library) {
  return testsupport::ReadFile("/proc/" + std::to_string(pid) + "/maps").find(library) !=
         std::string::npos;
}

std::vector<std::string> GameArgs(const testsupport::TempDir& dir, std::vector<std::string> more) {
  std::vector<std::string> args = {"--headless", "--package", testsupport::BuiltPackage(),
                                   "--persistent-dir", dir / "persistent"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(StartupLibrariesTest, AHeadlessStartLoadsMediaOnlyWhenAFrameIsDrawn) {
  testsupport::TempDir dir;
  {
    ChildProcess game(GameExecutable(), GameArgs(dir, {"--seconds", "600"}));
    ASSERT_TRUE(game.WaitForLine("I Game.OnInitOK", std::chrono::seconds(60)))
        << Joined(game.Lines());
    for (const char* library : {"libvuz_media", "libSDL2", "libcurl"})
      EXPECT_FALSE(Maps(game.Pid(), library)) << library << " is loaded at the start";
  }
  ChildProcess shooting(GameExecutable(), GameArgs(dir, {"--seconds", "600", "--screenshot-every",
                                                         "0.05", dir / "shots"}));
  ASSERT_TRUE(shooting.WaitForLine("I screenshot ", std::chrono::seconds(60)))
      << Joined(shooting.Lines());
  for (const char* library : {"libvuz_media", "libSDL2-2.0", "libSDL2_ttf"})
    EXPECT_TRUE(Maps(shooting.Pid(), library)) << library << " is not loaded for drawing";
}

TEST(StartupLibrariesTest, WithoutTheMediaLibraryAScreenshotRunSaysWhyAndFails) {
  // The engine's libraries in a folder of their own, without the media library beside them.
  testsupport::TempDir dir, libs;
  for (const char* name : {"libvuz_engine.so", "libvuz_lua.so", "libvuz_host.so"})
    fs::copy_file(std::string(VUZ_BINARY_DIR "/src/") + name, libs / name);
  setenv("LD_LIBRARY_PATH", libs.path().c_str(), 1);
  auto run = testsupport::RunProgram(
      GameExecutable(), GameArgs(dir, {"--frames", "3", "--screenshot", dir / "last.png"}),
      std::chrono::seconds(60), ChildProcess::Capture::StdoutAndStderr);
  unsetenv("LD_LIBRARY_PATH");
  EXPECT_EQ(run.exitCode, 1) << Joined(run.lines);
  const std::string expected =
      "E no window, text or sound in this run: cannot load the media "
      "library: " +
      (libs / "libvuz_media.so");
  size_t said = 0;
  for (const auto& l : run.lines) said += l.rfind(expected, 0) == 0;
  EXPECT_EQ(said, 1u) << Joined(run.lines);
  EXPECT_FALSE(fs::exists(dir / "last.png"));
}

}  // namespace

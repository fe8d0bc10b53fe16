// `make dist`'s folder (cmake --install) moved somewhere else runs there: the game finds the
// package and the media library beside itself, not in the build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Joined;

// Installs the build into a temporary folder, renames the result and runs the game from there,
// headless, for two seconds. The exit code, the log lines and the screenshot show whether it
// started properly.
TEST(DistTest, TheInstalledFolderRunsFromACopyElsewhere) {
  testsupport::TempDir dir;
  auto install = testsupport::RunProgram(
      "/usr/bin/cmake", {"--install", VUZ_BINARY_DIR, "--prefix", dir / "dist"},
      std::chrono::seconds(120), testsupport::ChildProcess::Capture::StdoutAndStderr);
  ASSERT_EQ(install.exitCode, 0) << Joined(install.lines);
  const fs::path moved = fs::path(dir.path()) / "elsewhere/game";
  fs::create_directories(moved.parent_path());
  // A rename leaves nothing at the install prefix, so a path fixed at install time would fail to
  // resolve. The new parent folder has to exist first.
  fs::rename(dir / "dist", moved);

  const std::string shot = dir / "shot.png";
  auto run = testsupport::RunProgram((moved / "vuzozez").string(),
                                     {"--headless", "--seconds", "2", "--persistent-dir",
                                      dir / "persistent", "--screenshot", shot});
  std::string all = Joined(run.lines);
  EXPECT_EQ(run.exitCode, 0) << all;
  EXPECT_NE(all.find("I package " + (moved / "package").string() + " as android"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("I Game.OnInitOK"), std::string::npos) << all;
  // One mention of the build folder anywhere in the output fails the test, even if the game ran.
  EXPECT_EQ(all.find(VUZ_BINARY_DIR), std::string::npos) << all;
  EXPECT_EQ(all.find("cannot load the media library"), std::string::npos) << all;
  EXPECT_TRUE(fs::is_regular_file(shot));
}

}  // namespace

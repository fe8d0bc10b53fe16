// What the game's process loads, from the loader's own report (LD_DEBUG=files, in order with
// the log): a headless start loads no window, sound, font or HTTP library; drawing a frame
// loads the media library with SDL; without the media library the run says so in one line
// and ends as a failed run (its screenshot cannot be made), not a crash.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::Joined;

// A run of `game` with the loader reporting every library it maps.
testsupport::RunResult RunReportingLibraries(const std::string& game,
                                             const testsupport::TempDir& dir,
                                             std::vector<std::string> more) {
  std::vector<std::string> args = {"--headless", "--package", testsupport::BuiltPackage(),
                                   "--persistent-dir", dir / "persistent"};
  args.insert(args.end(), more.begin(), more.end());
  setenv("LD_DEBUG", "files", 1);
  auto run = testsupport::RunProgram(game, args, std::chrono::seconds(120),
                                     ChildProcess::Capture::StdoutAndStderr);
  unsetenv("LD_DEBUG");
  return run;
}

// The libraries (by file name) the loader mapped before the first line starting with `until`.
std::vector<std::string> MappedBefore(const std::vector<std::string>& lines,
                                      const std::string& until) {
  std::vector<std::string> mapped;
  for (const auto& l : lines) {
    if (l.rfind(until, 0) == 0) break;
    size_t at = l.find("file=");
    if (at == std::string::npos || l.find("generating link map") != std::string::npos) continue;
    std::string file = l.substr(at + 5, l.find(' ', at) - at - 5);
    mapped.push_back(fs::path(file).filename().string());
  }
  return mapped;
}

bool Has(const std::vector<std::string>& mapped, const std::string& prefix) {
  for (const auto& m : mapped)
    if (m.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST(StartupLibrariesTest, AHeadlessStartLoadsMediaOnlyWhenAFrameIsDrawn) {
  testsupport::TempDir dir;
  auto start = RunReportingLibraries(testsupport::GameExecutable(), dir, {"--seconds", "1"});
  ASSERT_EQ(start.exitCode, 0) << Joined(start.lines);
  auto atStart = MappedBefore(start.lines, "I Game.OnInitOK");
  ASSERT_TRUE(Has(atStart, "libluajit")) << Joined(start.lines);
  for (const char* library :
       {"libvuz_media", "libSDL2", "libfreetype", "libasound", "libX11", "libcurl", "libgnutls"})
    EXPECT_FALSE(Has(atStart, library)) << library << " is loaded at the start";

  auto shot = RunReportingLibraries(testsupport::GameExecutable(), dir,
                                    {"--frames", "3", "--screenshot", dir / "last.png"});
  ASSERT_EQ(shot.exitCode, 0) << Joined(shot.lines);
  auto drawing = MappedBefore(shot.lines, "I screenshot ");
  for (const char* library : {"libvuz_media", "libSDL2-2.0", "libSDL2_ttf"})
    EXPECT_TRUE(Has(drawing, library)) << library << " is not loaded for drawing";
  EXPECT_TRUE(fs::exists(dir / "last.png"));
}

// Started through PATH, the program's own name is a bare word; the library beside the real
// file is still found.
TEST(StartupLibrariesTest, AGameStartedThroughPathFindsItsMediaLibrary) {
  testsupport::TempDir dir;
  const fs::path game = testsupport::GameExecutable();
  auto run = testsupport::RunProgram(
      "/usr/bin/env",
      {"PATH=" + game.parent_path().string(), game.filename().string(), "--headless", "--package",
       testsupport::BuiltPackage(), "--persistent-dir", dir / "persistent", "--frames", "3",
       "--screenshot", dir / "last.png"},
      std::chrono::seconds(60), ChildProcess::Capture::StdoutAndStderr);
  EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
  EXPECT_TRUE(fs::exists(dir / "last.png")) << Joined(run.lines);
}

TEST(StartupLibrariesTest, WithoutTheMediaLibraryAScreenshotRunSaysWhyAndFails) {
  // The game alone in a folder: it holds every layer of the engine but finds no media
  // library beside it.
  testsupport::TempDir dir, alone;
  fs::copy_file(testsupport::GameExecutable(), alone / "vuzozez");
  auto run = testsupport::RunProgram(
      alone / "vuzozez",
      {"--headless", "--package", testsupport::BuiltPackage(), "--persistent-dir",
       dir / "persistent", "--frames", "3", "--screenshot", dir / "last.png"},
      std::chrono::seconds(60), ChildProcess::Capture::StdoutAndStderr);
  EXPECT_EQ(run.exitCode, 1) << Joined(run.lines);
  const std::string expected =
      "E no window, text or sound in this run: cannot load the media library: " +
      (alone / "libvuz_media.so");
  size_t said = 0;
  for (const auto& l : run.lines) said += l.rfind(expected, 0) == 0;
  EXPECT_EQ(said, 1u) << Joined(run.lines);
  EXPECT_FALSE(fs::exists(dir / "last.png"));
}

}  // namespace

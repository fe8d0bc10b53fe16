// The game executable as a real process on the built package, headless.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "support/child_process.h"
#include "support/files.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::BuiltPackage;
using testsupport::GameExecutable;
using testsupport::ReadFile;
using testsupport::RunProgram;
using testsupport::WriteFile;

// Passing 0 to rfind allows a match at the start of the line and nowhere else. The lines keep
// their order, which the pause tests rely on.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines,
                                           const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

using testsupport::Joined;

// gtest builds a new fixture for each test, so each gets its own dir, while several runs inside
// one test share it and its persistent folder.
class GameProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(GameExecutable())) << GameExecutable() << " is not built";
    ASSERT_TRUE(fs::is_regular_file(BuiltPackage() + "/first_scene.json"))
        << BuiltPackage() << " is not built";
  }

  // The extra flags go after the common ones. The persistent folder is the same on each call, so a
  // second run in one test starts on what the first left there.
  std::vector<std::string> Args(const std::string& package, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--package", package, "--persistent-dir",
                                     dir / "persistent"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  // A copy of the built package that a case may damage.
  std::string CopyOfPackage() {
    // The copy has no overwrite option and throws if a file is already there, so a test that calls
    // this again must delete the folder first.
    std::string copy = dir / "package";
    fs::copy(BuiltPackage(), copy, fs::copy_options::recursive);
    return copy;
  }

  testsupport::TempDir dir;
};

TEST_F(GameProcessTest, RunsTwoSecondsHeadlessAndExitsZeroWithOnlyLogLines) {
  auto run = RunProgram(GameExecutable(), Args(BuiltPackage(), {"--seconds", "2"}));
  EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
  // Without this check the loop below would pass on a run that printed nothing.
  ASSERT_FALSE(run.lines.empty());
  for (const auto& line : run.lines)
    EXPECT_TRUE(std::regex_search(line, std::regex("^[IWE] "))) << line;
  // The boot went all the way to the game script, without an error on the way.
  EXPECT_NE(Joined(run.lines).find("I Game.OnInitOK"), std::string::npos) << Joined(run.lines);
  EXPECT_EQ(LinesStartingWith(run.lines, "E ").size(), 0u) << Joined(run.lines);
}

TEST_F(GameProcessTest, PauseAndResumeFlagsDriveTheApplicationPauseCallbacks) {
  // Both times lie within the one-second run, so the pause and the resume each have a frame to
  // happen in.
  auto run = RunProgram(GameExecutable(), Args(BuiltPackage(), {"--seconds", "1", "--pause-at",
                                                                "0.3", "--resume-at", "0.6"}));
  EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
  auto notices = LinesStartingWith(run.lines, "I OnApplicationPause");
  ASSERT_EQ(notices.size(), 2u) << Joined(run.lines);
  EXPECT_TRUE(notices[0].ends_with(" = True")) << notices[0];
  EXPECT_TRUE(notices[1].ends_with(" = False")) << notices[1];
}

TEST_F(GameProcessTest, RunsThePhoneArchiveOnBothPlatforms) {
  // The phone's package archive that the packer writes beside the folder form.
  std::string archive = BuiltPackage() + "/vuzozez.apk";
  // Checked first, so that a package built without the archive is reported as such and not as two
  // failed runs.
  ASSERT_TRUE(fs::is_regular_file(archive));
  for (std::string platform : {"android", "desktop"}) {
    SCOPED_TRACE(platform);
    auto run =
        RunProgram(GameExecutable(), Args(archive, {"--platform", platform, "--frames", "200"}));
    EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
    // The menu's sprites and sounds are built-in resources, read from inside the archive on
    // the phone.
    EXPECT_NE(Joined(run.lines).find("Menu: main panel open"), std::string::npos)
        << Joined(run.lines);
    EXPECT_EQ(Joined(run.lines).find("no such resource"), std::string::npos) << Joined(run.lines);
    // The phone reads its content inside the archive, hence the jar address with the archive's own
    // path; the desktop run must name a StreamingAssets folder instead.
    std::string expected = platform == "android"
                               ? "shipped content jar:file://" + archive + "!/assets"
                               : "/StreamingAssets";
    EXPECT_NE(Joined(run.lines).find(expected), std::string::npos) << Joined(run.lines);
  }
  // The desktop run's extraction is gone with it.
  for (auto& e : fs::directory_iterator(dir / "persistent"))
    EXPECT_EQ(e.path().filename().string().rfind("package-", 0), std::string::npos) << e.path();
}

TEST_F(GameProcessTest, SigtermPausesAndQuitsCleanly) {
  // No --seconds or --frames here: the game runs on until the signal ends it.
  testsupport::ChildProcess child(GameExecutable(), Args(BuiltPackage(), {}));
  ASSERT_TRUE(child.Started());
  // Waits until the boot has reached the ad SDK, so the signal meets a running game and not a
  // process still starting.
  ASSERT_TRUE(child.WaitForLine("ad SDK started", std::chrono::seconds(30)));
  child.Signal(SIGTERM);
  auto code = child.Wait(std::chrono::seconds(30));
  // Wait gives no code if the process did not end in time, so this must hold before the code is
  // read.
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0) << Joined(child.Lines());
  auto notices = LinesStartingWith(child.Lines(), "I OnApplicationPause");
  // Quitting sends the pause notice and no resume after it.
  ASSERT_EQ(notices.size(), 1u) << Joined(child.Lines());
  EXPECT_TRUE(notices[0].ends_with(" = True"));
}

// Each case damages a fresh copy of the package in one place, then expects exit code 2 and a
// single line that names the file, the place and the reason.
TEST_F(GameProcessTest, BadInputStopsWithExitTwoAndOneErrorLine) {
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> damage;
    std::vector<std::string> expected;  // parts of the error line: file, place, reason
  };
  // Replaces the first match only. If the text is absent the assertion records a failure, but it
  // returns from this lambda alone, so the case still goes on with an undamaged package.
  auto replaceIn = [](const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    WriteFile(file, text.replace(at, from.size(), to));
  };
  std::vector<Case> cases = {
      {"missing settings",
       [](const fs::path& p) { fs::remove(p / "settings.json"); },
       {"/settings.json: file: ", "not in the package"}},
      {"malformed settings",
       [](const fs::path& p) {
         // The stray word stands on the third line of this text, which is the line number the
         // error has to give.
         WriteFile(p / "settings.json", "{\n  \"webUrl\": \"x\",\n  oops\n}");
       },
       {"/settings.json: line 3", "invalid literal"}},
      {"missing key",
       [&](const fs::path& p) {
         // Renaming the key keeps the file valid JSON, so the failure comes from the search for
         // the key and not from the parser.
         replaceIn(p / "settings.json", "\"versionApiKey\"", "\"versionApiKeyX\"");
       },
       {"/settings.json: key \"versionApiKey\": missing"}},
      {"missing first scene",
       [](const fs::path& p) { fs::remove(p / "first_scene.json"); },
       {"/first_scene.json: file: not in the package"}},
      {"malformed first scene",
       [](const fs::path& p) {
         WriteFile(p / "first_scene.json", "{\"objects\": [\n{\"name\": }\n]}");
       },
       {"/first_scene.json: line 2", "not valid JSON"}},
      {"unknown component class",
       [&](const fs::path& p) {
         // The expected text is split around the object's index, so the case does not depend on
         // where in the scene the first AudioSource stands.
         replaceIn(p / "first_scene.json", "{\"class\": \"AudioSource\"}",
                   "{\"class\": \"NoSuchThing\"}");
       },
       {"/first_scene.json: objects[",
        "].components[0].class: unknown component class \"NoSuchThing\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one dir, and CopyOfPackage cannot copy over existing files. In the first
    // round there is nothing to delete, which is no error.
    fs::remove_all(dir / "package");
    std::string package = CopyOfPackage();
    c.damage(package);
    // The error line goes to standard error, so both streams are captured; the count below then
    // also shows that nothing was logged beside it.
    auto run =
        RunProgram(GameExecutable(), Args(package, {"--seconds", "1"}), std::chrono::seconds(60),
                   testsupport::ChildProcess::Capture::StdoutAndStderr);
    EXPECT_EQ(run.exitCode, 2) << Joined(run.lines);
    // One plain line on standard error, as for a bad flag; nothing else.
    auto errors = run.lines;
    ASSERT_EQ(errors.size(), 1u) << Joined(run.lines);
    EXPECT_NE(errors[0].find(package), std::string::npos) << errors[0];
    for (const auto& part : c.expected)
      EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
  }
}

TEST_F(GameProcessTest, UnusableNumbersStopBeforeAnythingRuns) {
  // A time of nan is never reached, so such a run used to go on for ever.
  for (std::vector<std::string> more : {std::vector<std::string>{"--seconds", "nan"},
                                        {"--seconds", "1", "--pause-at", "nan"},
                                        {"--frames", "99999999999999999999"}}) {
    SCOPED_TRACE(more[0] + " " + more[1]);
    // The twenty-digit frame count is larger than a 64-bit integer can hold, so it must be refused
    // and not cut down to some other number.
    auto run = RunProgram(GameExecutable(), Args(BuiltPackage(), more), std::chrono::seconds(30));
    EXPECT_EQ(run.exitCode, 2) << Joined(run.lines);
    // Standard error is not captured here, so an empty list means that the game logged nothing
    // before it stopped.
    EXPECT_TRUE(run.lines.empty()) << Joined(run.lines);
  }
}

TEST_F(GameProcessTest, PersistentFolderMustBeWritableAndABadPackageCreatesNone) {
  // Root writes anywhere a mode allows; /sys refuses even root.
  std::string locked = dir / "locked";
  fs::create_directories(locked);
  // Read and enter, but no write: the folder exists and can be opened, yet no file can be created
  // in it.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  if (getuid() == 0) locked = "/sys";
  auto run =
      RunProgram(GameExecutable(), {"--headless", "--frames", "5", "--persistent-dir", locked},
                 std::chrono::seconds(60), testsupport::ChildProcess::Capture::StdoutAndStderr);
  EXPECT_EQ(run.exitCode, 2) << Joined(run.lines);
  auto errors = run.lines;
  ASSERT_EQ(errors.size(), 1u) << Joined(run.lines);
  // The line has to begin with the folder's path, not just contain it.
  EXPECT_EQ(errors[0].rfind(locked + ": persistent data folder: cannot be written: ", 0), 0u)
      << errors[0];
  EXPECT_EQ(LinesStartingWith(run.lines, "I Game.OnInitOK").size(), 0u);

  std::string damaged = CopyOfPackage();
  fs::remove(fs::path(damaged) / "first_scene.json");
  for (const std::string& package : {std::string("/nonexistent/package"), damaged}) {
    SCOPED_TRACE(package);
    // Never created by the test, so if it exists afterwards the game made it. Args is not used
    // below because it would pass its own persistent folder.
    std::string fresh = dir / "fresh";
    auto bad = RunProgram(GameExecutable(), {"--headless", "--frames", "5", "--package", package,
                                             "--persistent-dir", fresh});
    EXPECT_EQ(bad.exitCode, 2) << Joined(bad.lines);
    EXPECT_FALSE(fs::exists(fresh));
  }
}

// Each row gives the arguments, the exit code and a piece of text that must appear somewhere in
// the output.
TEST_F(GameProcessTest, CommandLineErrorsAndHelp) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string inOutput;
  } cases[] = {
      {{"--help"}, 0, "--pause-at"},
      {{"--help"}, 0, "--screenshot-every"},
      {{"--platform", "ios"}, 2, "--platform: expected android or desktop, got ios"},
      {{"--screen", "1080"}, 2, "--screen: expected WxH, for example 1080x1920, got 1080"},
      {{"--screen", "0x100"}, 2, "--screen: both sizes must be positive, got 0x100"},
      {{"--resume-at", "1"}, 2, "--resume-at: needs --pause-at"},
      {{"--pause-at", "2", "--resume-at", "1"}, 2, "--resume-at: must come after --pause-at"},
      {Args("/nonexistent/package", {"--frames", "1"}), 2, "/nonexistent/package: package: "},
      {Args(VUZ_SOURCE_DIR "/content", {"--frames", "1"}), 2,
       VUZ_SOURCE_DIR "/content: package: a content source folder, not a package; make one "
                      "with: vuzozez-pack " VUZ_SOURCE_DIR "/content OUT"},
      {{"--screenshot", "/missing/dir/x.png"},
       2,
       "--screenshot: the folder /missing/dir does not exist"},
  };
  for (const Case& c : cases) {
    // A row may have a single argument, such as --help, so the second is added only if it is
    // there. Rows built with Args all begin with the same two flags.
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    auto run = RunProgram(GameExecutable(), c.args, std::chrono::seconds(60),
                          testsupport::ChildProcess::Capture::StdoutAndStderr);
    EXPECT_EQ(run.exitCode, c.exitCode) << Joined(run.lines);
    EXPECT_NE(Joined(run.lines).find(c.inOutput), std::string::npos) << Joined(run.lines);
    // Help prints many lines and exits with 0; an error must be one line.
    if (c.exitCode == 2) {
      EXPECT_EQ(run.lines.size(), 1u) << Joined(run.lines);
    }
  }
}

}  // namespace

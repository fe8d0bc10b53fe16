// The journaled switch of an update and the start-up sweep. The switch runs in a child process
// that ends itself (as a kill would) at each of its steps; the next start's sweep must then
// leave exactly the old set or exactly the new one, named by files.txt, and nothing else.
#include "delivery/update_switch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "delivery/leftover_sweep.h"
#include "delivery/temporary_names.h"
#include "delivery/test_exit_point.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
using testsupport::ReadFile;
using testsupport::WriteFile;

constexpr const char* kChildFolder = "VUZ_SWITCH_TEST_FOLDER";

std::string ListOf(const Files& files) {
  std::string list;
  for (const auto& [path, bytes] : files) list += path + "|" + bytes.substr(0, 3) + "\n";
  return list;
}

const Files kOld = {{"a.txt", "old a"}, {"lua/b.zbund", "old b"}, {"same.txt", "same"}};
const Files kNew = {
    {"a.txt", "new a"}, {"lua/b.zbund", "new b"}, {"same.txt", "same"}, {"d/e/new.txt", "new d"}};
const std::vector<std::string> kChanged = {"a.txt", "lua/b.zbund", "d/e/new.txt"};

void Install(const std::string& data, const Files& files) {
  for (const auto& [path, bytes] : files) {
    fs::create_directories(fs::path(data + path).parent_path());
    WriteFile(data + path, bytes);
  }
  WriteFile(data + "files.txt", ListOf(files));
}

// Stages the changed files and the new list as the update does, and switches.
void StageAndSwitch(const std::string& data) {
  std::string staging = UpdateSwitch::StagingDir(data);
  for (const std::string& path : kChanged) {
    fs::create_directories(fs::path(staging + path).parent_path());
    WriteFile(staging + path, kNew.at(path));
  }
  WriteFile(staging + "files.txt", ListOf(kNew));
  std::string error;
  ASSERT_TRUE(UpdateSwitch::Commit(data, kChanged, &error)) << error;
}

// Which set the folder holds: every file named by files.txt with that set's bytes, and no
// temporary name anywhere. "mixed" otherwise.
std::string HeldSet(const std::string& data) {
  for (auto& e : fs::recursive_directory_iterator(data))
    if (TemporaryNames::IsTemporary(e.path().filename().string()))
      return "leftover " + e.path().string();
  std::string list = ReadFile(data + "files.txt");
  for (const auto& [name, set] : {std::pair{"old", &kOld}, std::pair{"new", &kNew}}) {
    if (list != ListOf(*set)) continue;
    for (const auto& [path, bytes] : *set)
      if (ReadFile(data + path) != bytes) return std::string("mixed: ") + path + " under " + name;
    return name;
  }
  return "mixed: files.txt names neither set";
}

std::string Self() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, size_t(n)) : "";
}

// Run only as the child of the test below (it is disabled in ordinary runs).
TEST(UpdateSwitchChild, DISABLED_StageAndSwitch) {
  const char* data = std::getenv(kChildFolder);
  ASSERT_NE(data, nullptr);
  StageAndSwitch(data);
}

TEST(UpdateSwitchTest, AKillAtEveryStepLeavesTheOldOrTheNewSetAfterTheNextStart) {
  struct Case {
    std::string step;
    std::string expected;
  };
  std::vector<Case> cases = {
      {"staged", "old"},
      {"journal-written", "new"},
      {"moved:a.txt", "new"},
      {"moved:lua/b.zbund", "new"},
      {"moved:d/e/new.txt", "new"},
      {"moved:files.txt", "new"},
      {"staging-removed", "new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    testsupport::TempDir dir;
    std::string data = dir.path() + "/";
    Install(data, kOld);
    setenv(kChildFolder, data.c_str(), 1);
    setenv(TestExitPoint::kVariable, c.step.c_str(), 1);
    testsupport::ChildProcess child(
        Self(), {"--gtest_filter=UpdateSwitchChild.*", "--gtest_also_run_disabled_tests"});
    unsetenv(TestExitPoint::kVariable);
    unsetenv(kChildFolder);
    EXPECT_EQ(child.Wait(std::chrono::seconds(30)), TestExitPoint::kExitCode)
        << "the step was not reached";

    LeftoverSweep::Result swept = LeftoverSweep::Run(data);
    EXPECT_FALSE(swept.damaged);
    EXPECT_EQ(swept.completedSwitch, c.expected == "new");
    EXPECT_EQ(HeldSet(data), c.expected);
    // A second start finds nothing more to do.
    EXPECT_EQ(LeftoverSweep::Run(data).removed, 0);
    EXPECT_EQ(HeldSet(data), c.expected);
  }
}

TEST(UpdateSwitchTest, AnUninterruptedSwitchLeavesTheNewSetAndNothingElse) {
  testsupport::TempDir dir;
  std::string data = dir.path() + "/";
  Install(data, kOld);
  StageAndSwitch(data);
  EXPECT_EQ(HeldSet(data), "new");
  EXPECT_FALSE(fs::exists(UpdateSwitch::StagingDir(data)));
}

TEST(LeftoverSweepTest, RemovesEveryTemporaryNameAndNothingElse) {
  testsupport::TempDir dir;
  std::string data = dir.path() + "/";
  Install(data, kOld);
  // What interrupted downloads, replacements and an update that never reached its switch
  // leave; and content whose names only look alike.
  Files leftovers = {{"lua/b.zbund.unverified", "x"},
                     {"lua/b.zbund.part-a1B2c3", "x"},
                     {"files.txt.new", "x"},
                     {".update-journal.new", "x"},
                     {".update-staging/lua/b.zbund", "x"},
                     {".update-staging/lua/b.zbund.part-Zz9999", "x"}};
  Files content = {{"lua/part-abcdef", "keep"}, {"news.txt", "keep"}, {"a.part-abc", "keep"}};
  for (const Files* set : {&leftovers, &content})
    for (const auto& [path, bytes] : *set) {
      fs::create_directories(fs::path(data + path).parent_path());
      WriteFile(data + path, bytes);
    }
  LeftoverSweep::Result swept = LeftoverSweep::Run(data);
  EXPECT_FALSE(swept.completedSwitch);
  EXPECT_EQ(swept.removed, 5);  // the staging folder goes as one
  for (const auto& [path, bytes] : leftovers) EXPECT_FALSE(fs::exists(data + path)) << path;
  for (const auto& [path, bytes] : content) EXPECT_EQ(ReadFile(data + path), bytes) << path;
  for (const auto& [path, bytes] : kOld) EXPECT_EQ(ReadFile(data + path), bytes) << path;
  EXPECT_EQ(LeftoverSweep::Run(dir.path() + "/missing/").removed, 0);
}

TEST(LeftoverSweepTest, ADamagedJournalIsReportedAndMovesNothing) {
  testsupport::TempDir dir;
  std::string data = dir.path() + "/";
  Install(data, kOld);
  fs::create_directories(UpdateSwitch::StagingDir(data));
  WriteFile(UpdateSwitch::StagingDir(data) + "a.txt", "new a");
  for (std::string journal : {std::string("vuzozez update journal 1\na.txt\n"),
                              std::string("vuzozez update journal 1\n../x\nfiles.txt\nend\n"),
                              std::string("something else\n")}) {
    SCOPED_TRACE(journal);
    WriteFile(UpdateSwitch::JournalPath(data), journal);
    EXPECT_TRUE(LeftoverSweep::Run(data).damaged);
    EXPECT_EQ(ReadFile(data + "a.txt"), "old a");
    EXPECT_TRUE(fs::exists(UpdateSwitch::JournalPath(data)));
  }
}

}  // namespace
}  // namespace vuz

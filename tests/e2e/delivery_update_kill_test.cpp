// A hot update cut off by a kill at each of its steps, from the list fetch through the
// downloads to every move of the switch: the next start, without the update server, boots the
// old set or the new one, whole, named by its files.txt, and with nothing left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "delivery/test_exit_point.h"
#include "delivery_update_fixture.h"

namespace deliverytest {
namespace {

constexpr const char* kChildPersistent = "VUZ_UPDATE_CHILD_PERSISTENT";
constexpr const char* kChildUrl = "VUZ_UPDATE_CHILD_URL";

std::string Self() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, size_t(n)) : "";
}

// Whether every file that files.txt names holds the digest it gives.
std::string Mismatch(const std::string& data) {
  std::istringstream in(ReadFile(data + "files.txt"));
  for (std::string line; std::getline(in, line);) {
    std::string path = line.substr(0, line.find('|'));
    std::string md5 = line.substr(line.find('|') + 1);
    if (!fs::exists(data + path) || vuz::Util::md5file(data + path) != md5) return path;
  }
  return "";
}

// Run only as the child of the test below (disabled in ordinary runs): boots the installed
// game and runs the update, which ends the process at the step it is told.
TEST(DeliveryUpdateChild, DISABLED_BootAndUpdate) {
  const char* persistent = std::getenv(kChildPersistent);
  const char* url = std::getenv(kChildUrl);
  ASSERT_TRUE(persistent && url);
  MessageRecorder messages;
  DeliveryGame game(persistent);
  ASSERT_TRUE(game.Boot()) << game.LogText();
  vuz::AppConst::UpdateMode = true;
  vuz::AppConst::WebUrl = url;
  vuz::GameManager* gm = game.Manager();
  gm->StartRoutine(gm->OnUpdateResource(), "OnUpdateResource");
  game.RunUntil(
      [&] {
        return !messages.Bodies("UpdateMessage").empty() &&
               messages.Bodies("UpdateMessage").back() == "更新完成!!";
      },
      20000, true);
}

TEST_F(DeliveryUpdateTest, AKillAtEveryStepLeavesTheOldOrTheNewSetForTheNextStart) {
  const std::string oldList = ReadFile(data + "files.txt");
  // The new set: other scripts (so a start shows which set it runs) and a file large enough
  // for its download to report progress before it ends.
  fs::remove_all(served);
  fs::copy(PackVariant(dir / "variant", "return 3", "Game.OnInitOK new"), served,
           fs::copy_options::recursive);
  Serve("extra/big.bin", std::string(300 * 1024, 'n'));
  const std::string newList = ReadFile(served + "/files.txt");
  std::vector<std::string> changed;
  {
    std::istringstream in(newList);
    for (std::string line; std::getline(in, line);)
      if (oldList.find(line + "\n") == std::string::npos)
        changed.push_back(line.substr(0, line.find('|')));
  }
  ASSERT_GE(changed.size(), 2u) << newList;
  server =
      std::make_unique<webtest::DevServerProcess>(std::vector<std::string>{"--content", served});
  game.reset();
  struct Case {
    std::string step;
    bool switched;
  };
  std::vector<Case> cases = {{"list-fetched", false}, {"download-progress", false}};
  for (const std::string& path : changed) cases.push_back({"downloaded:" + path, false});
  cases.push_back({"staged", false});
  cases.push_back({"journal-written", true});
  for (const std::string& path : changed) cases.push_back({"moved:" + path, true});
  for (const char* step : {"moved:files.txt", "staging-removed", "switched"})
    cases.push_back({step, true});
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.step);
    std::string persistent = dir / ("kill-" + std::to_string(i));
    fs::copy(dir / "persistent", persistent, fs::copy_options::recursive);
    setenv(kChildPersistent, persistent.c_str(), 1);
    setenv(kChildUrl, server->Url("/StreamingAssets/").c_str(), 1);
    setenv(vuz::TestExitPoint::kVariable, c.step.c_str(), 1);
    testsupport::ChildProcess child(
        Self(), {"--gtest_filter=DeliveryUpdateChild.*", "--gtest_also_run_disabled_tests"});
    unsetenv(vuz::TestExitPoint::kVariable);
    unsetenv(kChildUrl);
    unsetenv(kChildPersistent);
    ASSERT_EQ(child.Wait(std::chrono::seconds(60)), vuz::TestExitPoint::kExitCode)
        << "the step was not reached\n"
        << testsupport::Joined(child.Lines());

    DeliveryGame next(persistent);
    ASSERT_TRUE(next.Boot()) << next.LogText();
    const std::string killed = vuz::Util::DataPath();
    ASSERT_EQ(killed.rfind(persistent, 0), 0u) << killed;
    EXPECT_EQ(ReadFile(killed + "files.txt"), c.switched ? newList : oldList);
    EXPECT_EQ(Mismatch(killed), "");
    EXPECT_FALSE(LeftoversIn(killed));
    EXPECT_EQ(next.Count("Game.OnInitOK new"), c.switched ? 1 : 0);
    EXPECT_FALSE(next.log->Contains("cannot complete", engine::LogLevel::Error)) << next.LogText();
  }
}

// A journal no switch could have written: its moves cannot be trusted, so the start installs
// the shipped content again rather than run what the folder holds.
TEST_F(DeliveryUpdateTest, ADamagedJournalMakesTheNextStartInstallAgain) {
  const std::string shipped = ReadFile(data + "lua/lua_logic.zbund");
  WriteFile(data + "lua/lua_logic.zbund", "half of an update");
  WriteFile(data + ".update-journal", "vuzozez update journal 1\nlua/lua_logic.zbund\n");
  game.reset();
  DeliveryGame next(dir / "persistent");
  ASSERT_TRUE(next.Boot()) << next.LogText();
  EXPECT_TRUE(
      next.log->Contains("cannot complete the interrupted update switch", engine::LogLevel::Error));
  EXPECT_EQ(ReadFile(data + "lua/lua_logic.zbund"), shipped);
  EXPECT_FALSE(LeftoversIn(data));
}

}  // namespace
}  // namespace deliverytest

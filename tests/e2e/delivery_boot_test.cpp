// The boot on every device state of its table, on the packer's real output: the shipped
// content is extracted when the data directory lacks it, never completed a start or holds
// an older version, and is used as it is when it is current.
#include <gtest/gtest.h>

#include <map>

#include "delivery/file_list.h"
#include "delivery/util.h"
#include "delivery_game.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace deliverytest {
namespace {

using engine::RuntimePlatform;

// Boots the game on the packed content from different states of the data directory and checks
// whether it extracts, what it reports and which scripts run. Each test prepares a persistent
// directory, and often the stored unpack code, then starts a DeliveryGame on it and reads its log.
// ExpectInstalled compares the result with the shipped file list. A start skips the copying only
// when the stored code is 1 and the installed scripts give a current version.
std::vector<vuz::FileListEntry> ShippedList() {
  return vuz::FileList::Parse(ReadFile(testsupport::BuiltPackage() + "/StreamingAssets/files.txt"),
                              vuz::FileList::Mode::Shipped);
}

std::string ShippedDigest() {
  std::string text = ReadFile(testsupport::BuiltPackage() + "/content.digest");
  return text.substr(0, text.find('\n'));
}

// The data directory holds exactly the files shipped in `shipped`, byte for byte.
void ExpectInstalledFrom(const std::string& shipped, const std::string& dataPath) {
  EXPECT_EQ(ReadFile(dataPath + "files.txt"), ReadFile(shipped + "/files.txt"));
  const auto list =
      vuz::FileList::Parse(ReadFile(shipped + "/files.txt"), vuz::FileList::Mode::Shipped);
  size_t files = 0;
  for (auto& e : fs::recursive_directory_iterator(dataPath))
    if (e.is_regular_file()) ++files;
  EXPECT_EQ(files, list.size() + 1);
  for (const auto& f : list) EXPECT_EQ(vuz::Util::md5file(dataPath + f.path), f.md5) << f.path;
}

void ExpectInstalled(const std::string& dataPath) {
  ExpectInstalledFrom(testsupport::BuiltPackage() + "/StreamingAssets", dataPath);
}

class DeliveryBootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a missing package gives this
    // one message instead of many odd ones.
    ASSERT_TRUE(fs::is_regular_file(testsupport::BuiltPackage() + "/vuzozez.apk"))
        << "the package is not built";
  }
  std::string Persistent() const { return dir / "persistent"; }
  std::string DataPath() const { return Persistent() + "/vuzozez/"; }

  testsupport::TempDir dir;
};

class FirstRunTest : public DeliveryBootTest,
                     public ::testing::WithParamInterface<RuntimePlatform> {};

TEST_P(FirstRunTest, ExtractsWithProgressThenStartsTheGameOnce) {
  MessageRecorder messages;
  DeliveryGame game(Persistent(), GetParam());
  ASSERT_TRUE(game.Boot()) << game.LogText();
  // The condition is never true, so the run uses its whole limit; a second start of the game would
  // then show up in the counts below.
  game.RunUntil([] { return false; }, 120);

  const auto list = ShippedList();
  const size_t n = list.size();
  std::vector<std::string> bodies, progress, expectedBodies, expectedProgress;
  for (const auto& e : messages.Entries()) {
    if (e.name != "UpdateMessage") continue;
    bodies.push_back(e.body);
    // Only the messages about single files are expected to carry a progress text, so the closing
    // message is left out of this list.
    if (e.body.rfind("正在解包文件:>", 0) == 0) progress.push_back(e.progress);
  }
  for (size_t i = 0; i < n; ++i) {
    expectedBodies.push_back("正在解包文件:>" + list[i].path);
    // Progress counts from 1, so the first of n files reads 1/n and the last n/n.
    expectedProgress.push_back("Unpacking: " + std::to_string(i + 1) + "/" + std::to_string(n));
  }
  expectedBodies.push_back("解包完成!!!");
  EXPECT_EQ(bodies, expectedBodies);
  EXPECT_EQ(progress, expectedProgress);

  EXPECT_EQ(game.Count("Initialize OK!!!"), 1) << game.LogText();
  EXPECT_EQ(game.Count("Game.OnInitOK"), 1);
  EXPECT_TRUE(vuz::GameManager::initialize);
  EXPECT_FALSE(game.log->Contains("", engine::LogLevel::Error)) << game.LogText();
  // The game must be torn down before the next check, because the manager logs its own
  // destruction.
  game.app.reset();
  EXPECT_EQ(game.Count("~GameManager was destroyed"), 1);
  ExpectInstalled(DataPath());
  EXPECT_EQ(StoredUnPackCode(Persistent()), 1);
}

INSTANTIATE_TEST_SUITE_P(Platforms, FirstRunTest,
                         ::testing::Values(RuntimePlatform::Android, RuntimePlatform::LinuxPlayer),
                         [](const auto& info) {
                           // The returned name becomes part of the test's name, where GoogleTest
                           // takes only letters, digits and underscores.
                           return info.param == RuntimePlatform::Android ? "Phone" : "Desktop";
                         });

TEST_F(DeliveryBootTest, CurrentContentStartsWithoutCopying) {
  {
    // The block ends the first game before the second one opens the same directory.
    DeliveryGame first(Persistent());
    ASSERT_TRUE(first.Boot()) << first.LogText();
  }
  // An extraction empties the directory first, so this unlisted file survives only if none took
  // place.
  WriteFile(DataPath() + "kept.txt", "not in the list");
  DeliveryGame game(Persistent());
  ASSERT_TRUE(game.Boot()) << game.LogText();
  game.RunUntil([] { return false; }, 60);
  EXPECT_FALSE(game.log->Contains("正在解包文件")) << game.LogText();
  EXPECT_EQ(game.Count("Game.OnInitOK"), 1);
  EXPECT_TRUE(fs::exists(DataPath() + "kept.txt"));
}

TEST_F(DeliveryBootTest, CompleteDataThatNeverFinishedAStartIsRebuilt) {
  fs::create_directories(DataPath());
  fs::copy(testsupport::BuiltPackage() + "/StreamingAssets", DataPath(),
           fs::copy_options::recursive);
  WriteFile(DataPath() + "old/stray.zbund", "from an earlier build");
  // -1 stands for no stored code at all. The start in each round leaves the code at 1, so the
  // later rounds overwrite it with 0 and then 2; only exactly 1 counts as a completed start.
  for (int code : {-1, 0, 2}) {
    SCOPED_TRACE(code);
    if (code >= 0) StoreUnPackCode(Persistent(), code);
    DeliveryGame game(Persistent());
    ASSERT_TRUE(game.Boot()) << game.LogText();
    EXPECT_TRUE(game.log->Contains("正在解包文件outfile:>" + DataPath() + "lua/lua.zbund"));
    EXPECT_FALSE(fs::exists(DataPath() + "old"));
    game.app.reset();
    ExpectInstalled(DataPath());
    // Puts the stray file back, so the next round can again show that old content is removed.
    WriteFile(DataPath() + "old/stray.zbund", "again");
  }
}

// A package of the same version but other content (an edited script, a pull) is installed
// again at the next start and runs at once, on both platform forms; the stored settings stay.
// Content changed in place by live reload counts as other content too.
TEST_P(FirstRunTest, OtherContentOfTheSameVersionIsInstalledAgainAndRunsAtOnce) {
  const std::string a = PackVariant(dir / "a", "return 3", "Game.OnInitOK a");
  const std::string b = PackVariant(dir / "b", "return 3", "Game.OnInitOK b");
  auto boot = [&](const std::string& shipped, const char* logged, bool copies) {
    SCOPED_TRACE(logged);
    DeliveryGame game(Persistent(), GetParam(), fs::path(shipped).parent_path());
    ASSERT_TRUE(game.started && game.RunUntil([&] { return game.Count(logged) > 0; }))
        << game.LogText();
    EXPECT_EQ(game.Count(logged), 1) << game.LogText();
    EXPECT_EQ(game.log->Contains("正在解包文件"), copies) << game.LogText();
    EXPECT_EQ(game.Count("Main"), 1);
  };
  auto storeVolume = [&] {
    engine::StoredSettings::Open(Persistent() + "/settings.sqlite");
    engine::StoredSettings::SetInt("VuzOzez_BackSound", 7);
    engine::StoredSettings::Close();
  };
  boot(a, "Game.OnInitOK a", true);
  storeVolume();
  boot(a, "Game.OnInitOK a", false);
  boot(b, "Game.OnInitOK b", true);
  boot(b, "Game.OnInitOK b", false);
  ExpectInstalledFrom(b, DataPath());
  engine::StoredSettings::Open(Persistent() + "/settings.sqlite");
  EXPECT_EQ(engine::StoredSettings::GetInt("VuzOzez_BackSound", 0), 7);
  vuz::GameManager::ForgetInstalledDigest();  // what a live reload does
  engine::StoredSettings::Close();
  boot(b, "Game.OnInitOK b", true);
}

// The installed scripts of the same content answer an older version (or none that counts):
// the content is extracted, yet this start still runs the scripts read before the
// extraction; the next start runs the new ones without copying.
TEST_F(DeliveryBootTest, OlderInstalledContentIsReplacedAndRunsOnceMore) {
  struct Case {
    const char* name;
    const char* versionBody;
  };
  for (const Case& c : {Case{"older", "return 2"}, Case{"not a number", "return \"soon\""},
                        Case{"zero", "return 0"}, Case{"nothing", "return"}}) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir run;
    std::string old = PackVariant(run.path(), c.versionBody, "Game.OnInitOK old");
    const std::string persistent = run / "persistent";
    const std::string data = persistent + "/vuzozez/";
    fs::create_directories(data);
    fs::copy(old, data, fs::copy_options::recursive);
    StoreUnPackCode(persistent, 1);
    // As if installed from the package itself: only the version rule sees a difference.
    engine::StoredSettings::Open(persistent + "/settings.sqlite");
    engine::StoredSettings::SetString(vuz::GameManager::kContentDigest, ShippedDigest());
    engine::StoredSettings::Close();
    {
      DeliveryGame game(persistent);
      ASSERT_TRUE(game.Boot()) << game.LogText();
      EXPECT_TRUE(game.log->Contains("正在解包文件outfile:>" + data + "lua/lua_logic.zbund"));
      EXPECT_EQ(game.Count("Game.OnInitOK old"), 1) << game.LogText();
      EXPECT_EQ(game.Count("Game.OnInitOK"), 0);
      EXPECT_EQ(game.Count("Main"), 1);  // InitStart ran once, for the version query
    }
    ExpectInstalled(data);
    DeliveryGame next(persistent);
    ASSERT_TRUE(next.Boot()) << next.LogText();
    EXPECT_FALSE(next.log->Contains("正在解包文件")) << next.LogText();
    EXPECT_EQ(next.Count("Game.OnInitOK"), 1);
  }
}

// The game script fails in Game.OnInitOK, or destroys the boot manager's object there: the
// error is logged as the script's, with its traceback; no host code touches what was
// destroyed, and the frames go on.
TEST_F(DeliveryBootTest, FaultsOfTheGameScriptAtTheStartAreTheScripts) {
  struct Case {
    const char* name;
    const char* onInitOk;
    const char* logged;
  };
  for (const Case& c : {Case{"error", "error('boom')", "Logic/Game.lua:7: boom"},
                        Case{"destroys GameManager",
                             "Object.DestroyImmediate(GameObject.Find('GameManager'))\n"
                             "  Harnwick.Util.Log('after the destroy')",
                             "after the destroy"}}) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir run;
    PackWith(run.path(), {{"lua/Logic/Game.lua", std::string("-- a game script that fails\n\n\n"
                                                             "Game = {}\n\n"
                                                             "function Game.OnInitOK()\n  ") +
                                                     c.onInitOk + "\nend\n\nreturn Game\n"}});
    DeliveryGame game(run / "persistent", RuntimePlatform::Android, run / "out");
    ASSERT_TRUE(game.started) << game.LogText();
    ASSERT_TRUE(game.RunUntil([&] { return game.log->Contains(c.logged); })) << game.LogText();
    game.RunUntil([] { return false; }, 30);
    EXPECT_FALSE(vuz::GameManager::initialize);
    EXPECT_FALSE(game.log->Contains("load callback failed")) << game.LogText();
    if (std::string(c.name) == "error") {
      bool attributed = false;
      for (const auto& e : game.log->Entries())
        attributed |= e.level == engine::LogLevel::Error && e.text.rfind(c.logged, 0) == 0 &&
                      e.text.find("\nstack traceback:") != std::string::npos;
      EXPECT_TRUE(attributed) << game.LogText();
    }
  }
}

}  // namespace
}  // namespace deliverytest

// Extraction that must lose nothing: a damaged shipped file list, a shipped file the phone's
// package cannot give, and a process killed in the middle of copying.
#include <gtest/gtest.h>

#include <signal.h>
#include <algorithm>

#include "delivery/file_list.h"
#include "delivery/util.h"
#include "delivery_game.h"
#include "engine/assets/zip_archive.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace deliverytest {
namespace {

// Checks that an extraction which cannot finish is never taken for a finished one. Each test works
// on its own copy of the built package, so it can damage or enlarge the shipped files without
// touching the build that other tests share. The stored unpack code ties the runs together: it is
// 1 only after a completed start, and any other value makes the next start extract again. Most
// tests run the game inside the test process, while the last one runs the real executable so that
// it can be killed.
class DeliveryExtractionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(testsupport::BuiltPackage() + "/vuzozez.apk"))
        << "the package is not built";
    fs::copy(testsupport::BuiltPackage(), package, fs::copy_options::recursive);
  }
  std::string Persistent() const { return dir / "persistent"; }
  std::string DataPath() const { return Persistent() + "/vuzozez/"; }
  std::string Shipped() const { return package + "/StreamingAssets/"; }

  // Installed content that never completed a start, so the next start extracts.
  void InstallUnfinished() {
    fs::create_directories(DataPath());
    fs::copy(Shipped(), DataPath(), fs::copy_options::recursive);
    // The marker is not in the shipped list, so it disappears as soon as an extraction clears the
    // directory.
    WriteFile(DataPath() + "marker.txt", "kept");
  }

  int UnPackCode() const { return StoredUnPackCode(Persistent()); }

  testsupport::TempDir dir;
  // Has to stay below dir, because members are initialised in the order they are declared and this
  // path is built from it.
  std::string package = dir / "package";
};

TEST_F(DeliveryExtractionTest, DamagedShippedListIsRefusedBeforeAnythingIsRemoved) {
  const std::string good = ReadFile(Shipped() + "files.txt");
  struct Case {
    std::string name;
    std::string line;
    std::string why;
  };
  // The digest has the usual 32 digits, so only the path in front of it can be the reason for the
  // refusal.
  const std::string digest = "|00000000000000000000000000000000";
  std::vector<Case> cases = {
      {"a step out", "../outside.txt" + digest, "a \"..\" step"},
      {"deeper step out", "lua/../../outside.txt" + digest, "a \"..\" step"},
      {"absolute", dir / "outside.txt" + digest, "an absolute path"},
      {"blank line", "", "a blank line"},
  };
  InstallUnfinished();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bad line follows the good ones and has a normal entry after it, which puts the blank
    // line inside the list and not at its end.
    WriteFile(Shipped() + "files.txt", good + c.line + "\nlua/lua.zbund" + digest + "\n");
    DeliveryGame game(Persistent(), engine::RuntimePlatform::LinuxPlayer, package);
    ASSERT_TRUE(game.started) << game.LogText();
    game.RunUntil([] { return false; }, 120);
    int lines = static_cast<int>(std::count(good.begin(), good.end(), '\n'));
    EXPECT_TRUE(game.log->Contains("files.txt line " + std::to_string(lines + 1) + ": " + c.why,
                                   engine::LogLevel::Error))
        << game.LogText();
    EXPECT_EQ(game.Count("Game.OnInitOK"), 0);
    EXPECT_FALSE(game.log->Contains("正在解包文件"));
    // The whole list is checked before the old content is cleared, so a damaged package leaves the
    // installed files alone.
    EXPECT_EQ(ReadFile(DataPath() + "marker.txt"), "kept");
    EXPECT_FALSE(fs::exists(dir / "outside.txt"));
    // Both relative entries would land here: one step up from the data directory is the persistent
    // directory.
    EXPECT_FALSE(fs::exists(Persistent() + "/outside.txt"));
  }
}

// The extraction copies without reading digests, so a malformed one stops nothing.
TEST_F(DeliveryExtractionTest, AMalformedShippedDigestDoesNotStopTheExtraction) {
  std::string list = ReadFile(Shipped() + "files.txt");
  size_t bar = list.find('|');
  ASSERT_NE(bar, std::string::npos);
  // Replaces the 32 digits of the first entry's digest and leaves its path and the rest of the
  // list intact.
  list.replace(bar + 1, 32, "xyz");
  WriteFile(Shipped() + "files.txt", list);
  DeliveryGame game(Persistent(), engine::RuntimePlatform::LinuxPlayer, package);
  ASSERT_TRUE(game.started) << game.LogText();
  game.RunUntil([&] { return game.Count("Game.OnInitOK") == 1; });
  EXPECT_EQ(game.Count("Game.OnInitOK"), 1) << game.LogText();
  EXPECT_EQ(ReadFile(DataPath() + "files.txt"), list);
}

// On the phone the shipped files come out of the package archive by web requests; one that
// cannot be read stops the extraction with its address, and nothing counts as installed.
TEST_F(DeliveryExtractionTest, UnreadableShippedFileOnThePhoneStopsTheExtraction) {
  const std::string apk = package + "/vuzozez.apk";
  {
    auto archive = engine::ZipArchive::OpenFile(apk);
    ASSERT_TRUE(archive);
    engine::ZipWriter zip;
    // Copies all entries but one into a new archive. The list inside the package still names the
    // missing file, so the extraction will ask for it.
    for (const std::string& name : archive->EntryNames())
      if (name != "assets/lua/lua_logic.zbund") zip.Add(name, *archive->Read(name));
    // The old archive is closed before its own path is written over, and only after the last entry
    // has been read from it.
    archive.reset();
    ASSERT_TRUE(zip.Write(apk));
  }
  {
    DeliveryGame game(Persistent(), engine::RuntimePlatform::Android, package);
    ASSERT_TRUE(game.started) << game.LogText();
    game.RunUntil([] { return false; }, 300);
    EXPECT_TRUE(game.log->Contains("cannot read jar:file://" + apk + "!/assets/lua/lua_logic.zbund",
                                   engine::LogLevel::Error))
        << game.LogText();
    EXPECT_EQ(game.Count("Game.OnInitOK"), 0);
  }
  // Files copied before the failure stay on disk. It is the code of 0, not the directory's
  // contents, that marks the install as incomplete.
  EXPECT_TRUE(fs::exists(DataPath() + "lua/lua.zbund"));
  EXPECT_FALSE(fs::exists(DataPath() + "lua/lua_logic.zbund"));
  EXPECT_EQ(UnPackCode(), 0);

  // The second game uses the default package on the same persistent directory, so it must recover
  // from the half-filled state.
  DeliveryGame fixed(Persistent());
  ASSERT_TRUE(fixed.Boot()) << fixed.LogText();
  EXPECT_TRUE(fixed.log->Contains("正在解包文件outfile:>" + DataPath() + "lua/lua_logic.zbund"));
  EXPECT_EQ(UnPackCode(), 1);
}

// The real executable killed with SIGKILL while it copies, on a first start and over an
// install of older scripts that had completed a start: the next start copies everything
// again and starts the game once.
TEST_F(DeliveryExtractionTest, KilledExtractionIsRepeatedInFullAtTheNextStart) {
  // Thousands of small files stretch the copying, so the kill can land in the middle of it.
  constexpr int kPadFiles = 3000;
  std::string list = ReadFile(Shipped() + "files.txt");
  // Counted before the padding is added to the list, because the total expected below adds both
  // numbers.
  const size_t shippedFiles = vuz::FileList::Parse(list, vuz::FileList::Mode::Shipped).size();
  for (int i = 0; i < kPadFiles; ++i) {
    std::string rel = "pad/f" + std::to_string(i) + ".txt";
    std::string text = "pad " + std::to_string(i);
    WriteFile(Shipped() + rel, text);
    list += rel + "|" + vuz::Util::md5(text) + "\n";
  }
  WriteFile(Shipped() + "files.txt", list);
  const std::string older = PackVariant(dir / "older", "return 2", "Game.OnInitOK old");
  const std::vector<std::string> args = {"--headless", "--platform",       "desktop",   "--package",
                                         package,      "--persistent-dir", Persistent()};
  struct Case {
    const char* name;
    bool olderInstall;
  };
  for (const Case& c : {Case{"first start", false}, Case{"over a finished older install", true}}) {
    SCOPED_TRACE(c.name);
    // Each case begins without anything left from the one before.
    fs::remove_all(Persistent());
    if (c.olderInstall) {
      fs::create_directories(DataPath());
      fs::copy(older, DataPath(), fs::copy_options::recursive);
      StoreUnPackCode(Persistent(), 1);
    }
    {
      auto more = args;
      more.insert(more.end(), {"--seconds", "600"});
      testsupport::ChildProcess child(testsupport::GameExecutable(), more);
      ASSERT_TRUE(child.Started());
      // The padding stands at the end of the list, so at f100 the shipped files are done and 2899
      // files are still to come.
      ASSERT_TRUE(child.WaitForLine("正在解包文件outfile:>" + DataPath() + "pad/f100.txt",
                                    std::chrono::seconds(60)));
      child.Signal(SIGKILL);
      // A process ended by a signal is reported as 128 plus the signal's number, here 128 + 9 =
      // 137.
      EXPECT_EQ(child.Wait(std::chrono::seconds(30)), 128 + SIGKILL);
    }
    size_t copied = 0;
    for (auto& e : fs::recursive_directory_iterator(DataPath()))
      if (e.is_regular_file()) ++copied;
    // Guards the test itself: if the copying had already finished, the rest would say nothing
    // about an interrupted one.
    ASSERT_LT(copied, static_cast<size_t>(kPadFiles)) << "the extraction finished before the kill";
    // In the second case the code was 1 before this run, so the extraction has to withdraw it
    // before the copying is done. Otherwise the half-copied install would pass as complete.
    EXPECT_NE(UnPackCode(), 1);

    auto more = args;
    more.insert(more.end(), {"--seconds", "120"});
    auto run = testsupport::RunProgram(testsupport::GameExecutable(), more);
    EXPECT_EQ(run.exitCode, 0);
    int copies = 0, started = 0;
    for (const auto& l : run.lines) {
      if (l.rfind("I 正在解包文件outfile:>", 0) == 0) ++copies;
      if (l == "I Game.OnInitOK") ++started;
    }
    // Every listed file is copied again, including those that had arrived before the kill, since a
    // file cut off in the middle would look like any other.
    EXPECT_EQ(copies, kPadFiles + static_cast<int>(shippedFiles));
    EXPECT_EQ(started, 1);
    // This is the last file of the list, so its content shows that the second run reached the end.
    EXPECT_EQ(ReadFile(DataPath() + "pad/f2999.txt"), "pad 2999");
    EXPECT_EQ(UnPackCode(), 1);
  }
}

}  // namespace
}  // namespace deliverytest

#include "engine/platform/stored_settings.h"
#include <functional>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/log.h"
#include "engine/platform/application.h"
#include "support/engine_fixture.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::LogLevel;
using engine::StoredSettings;
using testsupport::ReadFile;
using testsupport::WriteFile;

std::vector<std::string> AsideFiles(const std::string& dir, const std::string& storeName) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(storeName + ".damaged-", 0) == 0) names.push_back(entry.path().string());
  }
  return names;
}

class StoredSettingsTest : public testsupport::EngineTest {
 protected:
  StoredSettingsTest() : saved_(Application::Config()) {
    engine::ApplicationConfig config;
    config.persistentDataPath = dir_ / "persistent";
    Application::Configure(config);
    StoredSettings::Close();
  }
  ~StoredSettingsTest() override {
    StoredSettings::Close();
    Application::Configure(saved_);
  }

  // A real store holding many rows, closed, so its file can be damaged on purpose.
  std::string MakeFilledStore(const std::string& path) {
    StoredSettings::Open(path);
    for (int i = 0; i < 300; ++i) {
      StoredSettings::SetString("key" + std::to_string(i), "secret-value-" + std::string(200, 'x'));
    }
    StoredSettings::Close();
    return path;
  }

  engine::ApplicationConfig saved_;
  testsupport::TempDir dir_;
};

TEST_F(StoredSettingsTest, DefaultStoreOpensLazilyUnderThePersistentPath) {
  const std::string expected = dir_ / "persistent/settings.sqlite";
  EXPECT_FALSE(fs::exists(expected));
  StoredSettings::SetInt("UnPackCode", 3);
  EXPECT_EQ(StoredSettings::Path(), expected);
  EXPECT_TRUE(fs::exists(expected));
  EXPECT_FALSE(StoredSettings::InMemory());
}

TEST_F(StoredSettingsTest, ValuesSurviveARestart) {
  const std::string awkwardKey = "x'); DROP TABLE prefs; --";
  StoredSettings::SetInt("VuzOzez_BackSound", 1);
  StoredSettings::SetInt("negative", -2147483647 - 1);
  StoredSettings::SetString("udid", "0123456789abcdef0123456789abcdef");
  StoredSettings::SetString("中文键", std::string("值\0with nul", 12));
  StoredSettings::SetString(awkwardKey, "");
  StoredSettings::SetInt("overwritten", 1);
  StoredSettings::SetInt("overwritten", 2);
  StoredSettings::Close();

  EXPECT_EQ(StoredSettings::GetInt("VuzOzez_BackSound"), 1);
  EXPECT_EQ(StoredSettings::GetInt("negative"), -2147483647 - 1);
  EXPECT_EQ(StoredSettings::GetString("udid"), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(StoredSettings::GetString("中文键"), std::string("值\0with nul", 12));
  EXPECT_TRUE(StoredSettings::HasKey(awkwardKey));
  EXPECT_EQ(StoredSettings::GetString(awkwardKey, "default"), "");
  EXPECT_EQ(StoredSettings::GetInt("overwritten"), 2);
  EXPECT_EQ(StoredSettings::GetInt("missing", 7), 7);
  EXPECT_EQ(StoredSettings::GetString("missing", "none"), "none");
  EXPECT_FALSE(log->Contains("StoredSettings"));
}

TEST_F(StoredSettingsTest, SavedWritesAreInTheMainFile) {
  // After Save the store file alone holds every write, with no journal beside it.
  const std::string path = dir_ / "store.sqlite";
  StoredSettings::Open(path);
  StoredSettings::SetInt("a", 41);
  StoredSettings::SetString("b", "text");
  StoredSettings::Save();
  const std::string copy = dir_ / "copy.sqlite";
  fs::copy_file(path, copy);
  StoredSettings::Open(copy);
  EXPECT_EQ(StoredSettings::GetInt("a"), 41);
  EXPECT_EQ(StoredSettings::GetString("b"), "text");
}

// The boot rewrote the same install marker every time, each a commit with its sync.
TEST_F(StoredSettingsTest, AnUnchangedValueIsNotWrittenAgain) {
  const std::string path = dir_ / "store.sqlite";
  StoredSettings::Open(path);
  StoredSettings::SetInt("UnPackCode", 1);
  StoredSettings::SetString("name", "a");
  const auto written = fs::file_size(path + "-wal");
  StoredSettings::SetInt("UnPackCode", 1);
  StoredSettings::SetString("name", "a");
  EXPECT_EQ(fs::file_size(path + "-wal"), written);
  StoredSettings::SetString("UnPackCode", "1");  // the same digits as text are a change
  EXPECT_GT(fs::file_size(path + "-wal"), written);
  StoredSettings::Open(path);  // again, from the file
  EXPECT_EQ(StoredSettings::GetString("UnPackCode"), "1");
  EXPECT_EQ(StoredSettings::GetString("name"), "a");
}

TEST_F(StoredSettingsTest, ATypeMismatchReadsAsTheDefault) {
  StoredSettings::SetInt("number", 5);
  StoredSettings::SetString("text", "5");
  EXPECT_EQ(StoredSettings::GetString("number", "d"), "d");
  EXPECT_EQ(StoredSettings::GetInt("text", -1), -1);
  EXPECT_TRUE(StoredSettings::HasKey("number"));
  // Rewriting with the other type replaces the value.
  StoredSettings::SetString("number", "five");
  EXPECT_EQ(StoredSettings::GetString("number"), "five");
  EXPECT_EQ(StoredSettings::GetInt("number", 9), 9);
}

TEST_F(StoredSettingsTest, DeleteKeyAndDeleteAll) {
  StoredSettings::SetInt("a", 1);
  StoredSettings::SetString("b", "2");
  StoredSettings::SetInt("c", 3);
  StoredSettings::DeleteKey("a");
  StoredSettings::DeleteKey("never-set");
  EXPECT_FALSE(StoredSettings::HasKey("a"));
  EXPECT_EQ(StoredSettings::GetInt("a", 8), 8);
  EXPECT_TRUE(StoredSettings::HasKey("b"));
  StoredSettings::DeleteAll();
  StoredSettings::Close();
  EXPECT_FALSE(StoredSettings::HasKey("b"));
  EXPECT_FALSE(StoredSettings::HasKey("c"));
  StoredSettings::SetInt("c", 4);
  EXPECT_EQ(StoredSettings::GetInt("c"), 4);
}

TEST_F(StoredSettingsTest, DamagedStoreIsKeptAsideAndReplaced) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"garbage", [](const std::string& p) { WriteFile(p, std::string(5000, '\x5a') + "junk"); }},
      {"truncated at a page",
       [this](const std::string& p) { fs::resize_file(MakeFilledStore(p), 8192); }},
      {"truncated mid-page",
       [this](const std::string& p) { fs::resize_file(MakeFilledStore(p), 3 * 4096 + 1234); }},
      {"a page overwritten",
       [this](const std::string& p) {
         MakeFilledStore(p);
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(5 * 4096 + 100);
         f << std::string(3000, '\xa5');
       }},
      {"truncated header",
       [this](const std::string& p) { fs::resize_file(MakeFilledStore(p), 60); }},
      {"other schema",
       [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE other(a, b, c)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"a folder in the way", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
      // Page 2's header names a cell area past the page: the schema on page 1 still reads
      // fine and SQLite answers the integrity check with a finding instead of an error.
      {"one flipped byte on page 2",
       [this](const std::string& p) {
         MakeFilledStore(p);
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         f.seekg(4096 + 5);
         char b = 0;
         f.get(b);
         f.seekp(4096 + 5);
         f.put(static_cast<char>(b ^ 0xff));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string path = dir / "settings.sqlite";
    c.damage(path);
    const bool folder = fs::is_directory(path);
    const std::string before = folder ? "" : ReadFile(path);
    log->Clear();

    StoredSettings::Open(path);
    EXPECT_TRUE(log->Contains("StoredSettings: damaged settings store " + path, LogLevel::Error));
    EXPECT_FALSE(log->Contains("secret-value"));
    auto aside = AsideFiles(dir.path(), "settings.sqlite");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log->Contains(aside[0]));
    if (!folder) {
      EXPECT_EQ(ReadFile(aside[0]), before);
    }

    EXPECT_FALSE(StoredSettings::InMemory());
    EXPECT_EQ(StoredSettings::GetInt("key1", -5), -5);
    StoredSettings::SetInt("fresh", 11);
    StoredSettings::Close();
    log->Clear();
    StoredSettings::Open(path);
    EXPECT_EQ(StoredSettings::GetInt("fresh"), 11);
    EXPECT_FALSE(log->Contains("StoredSettings"));
    StoredSettings::Close();
  }
}

TEST_F(StoredSettingsTest, DamagedStoreTakesItsJournalAlong) {
  // SQLite drops invalid journals itself; one it never got to read (the store is not even a
  // file) must not stay beside the fresh store, which would replay it.
  const std::string path = dir_ / "settings.sqlite";
  fs::create_directories(path);
  WriteFile(path + "-journal", "stale journal");
  StoredSettings::Open(path);
  auto aside = AsideFiles(dir_.path(), "settings.sqlite");
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_FALSE(fs::exists(path + "-journal"));
  EXPECT_EQ(ReadFile(aside[0].size() < aside[1].size() ? aside[1] : aside[0]), "stale journal");
  StoredSettings::SetString("k", "v");
  EXPECT_EQ(StoredSettings::GetString("k"), "v");
}

TEST_F(StoredSettingsTest, RepeatedDamageKeepsEveryCopy) {
  const std::string path = dir_ / "settings.sqlite";
  for (int i = 0; i < 3; ++i) {
    StoredSettings::Close();
    WriteFile(path, "garbage number " + std::to_string(i) + std::string(600, '#'));
    StoredSettings::Open(path);
  }
  EXPECT_EQ(AsideFiles(dir_.path(), "settings.sqlite").size(), 3u);
}

TEST_F(StoredSettingsTest, UnusableLocationStillGivesDefaultsForTheRun) {
  // A regular file where a folder should be: creating the store fails even for root.
  WriteFile(dir_ / "blocker", "x");
  const std::string path = dir_ / "blocker/sub/settings.sqlite";
  StoredSettings::Open(path);
  EXPECT_TRUE(log->Contains("StoredSettings: cannot open " + path, LogLevel::Error));
  EXPECT_TRUE(StoredSettings::InMemory());
  EXPECT_EQ(StoredSettings::GetInt("UnPackCode", 0), 0);
  EXPECT_EQ(StoredSettings::GetString("udid", ""), "");
  StoredSettings::SetString("udid", "kept for this run");
  EXPECT_EQ(StoredSettings::GetString("udid"), "kept for this run");
  StoredSettings::Save();
  EXPECT_EQ(ReadFile(dir_ / "blocker"), "x");
  EXPECT_FALSE(log->Contains("kept for this run"));
}

// A static made before the settings' first use is destroyed after everything made later. Its
// destructor used to reach a destroyed store (the extraction benchmark died so at exit); now
// what it writes is kept. The exit happens in a forked child; ctest runs each test in a process
// of its own, where nothing used the settings before.
struct WritesAtExit {
  ~WritesAtExit() { StoredSettings::SetInt("atExit", 2); }
};

TEST(StoredSettingsAtExitTest, AStaticDestroyedLastCanStillWrite) {
  testsupport::TempDir dir;
  const engine::ApplicationConfig saved = Application::Config();
  EXPECT_EXIT(
      {
        static WritesAtExit writer;
        engine::ApplicationConfig config;
        config.persistentDataPath = dir.path();
        Application::Configure(config);
        StoredSettings::Close();  // a store an earlier test left open
        StoredSettings::SetInt("before", 1);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  StoredSettings::Open(dir / "settings.sqlite");
  EXPECT_EQ(StoredSettings::GetInt("before"), 1);
  EXPECT_EQ(StoredSettings::GetInt("atExit"), 2);
  StoredSettings::Close();
  Application::Configure(saved);
}

}  // namespace

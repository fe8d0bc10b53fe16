/*
 * Checks the process-wide application settings: the defaults, the platform kinds, where persistent
 * data goes and which addresses are handed to the desktop's opener. Tests install a configuration
 * through Application::Configure and read it back through static calls, so the fixture puts the
 * earlier one back afterwards. For opened addresses a shell script takes the opener's place on
 * PATH and leaves a marker file, which the tests poll for because the script runs in a process of
 * its own.
 */
#include "engine/platform/application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/log/log.h"
#include "engine/platform/stored_settings.h"
#include "scoped_env.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using engine::Application;
using engine::ApplicationConfig;
using engine::RuntimePlatform;
using platformtest::ScopedEnv;
using testsupport::TempDir;

// Members are destroyed in reverse order, so path_ goes first, while the folder that its PATH
// value names still exists. marker_ is built from bin_ and must stay declared after it.
class ApplicationTest : public testsupport::EngineTest {
 protected:
  ApplicationTest() : saved_(Application::Config()) {}
  ~ApplicationTest() override { Application::Configure(saved_); }

  // A stand-in xdg-open on PATH that writes its argument count and first argument to `marker`.
  void InstallFakeOpener() {
    std::string script = bin_ / "xdg-open";
    // The script writes a temporary file and renames it within the same folder, so the marker
    // appears only when complete and WaitForMarker cannot read half of it. The stream is a
    // temporary object, closed at the end of this statement, before the script can be run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << marker_
                          << ".tmp' && mv '" << marker_ << ".tmp' '" << marker_ << "'\n";
    // Without the execute bit a PATH search would pass over the script.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // The folder goes in front so that the script hides an installed opener; the old PATH stays
    // behind it because the script needs mv.
    path_.emplace("PATH", bin_.path() + ":" + getenv("PATH"));
  }

  // Returns the marker's text as soon as it exists, or an empty string once the limit has passed.
  // The two can't be confused, since the script writes at least the argument count.
  std::string WaitForMarker(std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (std::filesystem::exists(marker_)) {
        std::stringstream text;
        text << std::ifstream(marker_).rdbuf();
        return text.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }

  void ConfigureDisplay(bool headless) {
    ApplicationConfig config;
    config.headless = headless;
    Application::Configure(config);
  }

  ApplicationConfig saved_;
  TempDir bin_;
  std::string marker_ = bin_ / "opened";
  std::optional<ScopedEnv> path_;
};

TEST_F(ApplicationTest, DefaultsEmulateThePhone) {
  // The fixture may have configured something else, so the defaults are installed explicitly.
  Application::Configure(ApplicationConfig{});
  EXPECT_EQ(Application::Platform(), RuntimePlatform::Android);
  EXPECT_TRUE(Application::IsMobilePlatform());
  EXPECT_FALSE(Application::IsEditor());
  EXPECT_TRUE(Application::Headless());
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  EXPECT_EQ(Application::InternetReachability(), engine::NetworkReachability::ViaLocalAreaNetwork);
  // An empty persistent path in the configuration means the user's data folder.
  EXPECT_EQ(Application::PersistentDataPath(), Application::DefaultPersistentDataPath());

  Application::SetTargetFrameRate(60);
  Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  EXPECT_EQ(Application::TargetFrameRate(), 60);
  EXPECT_EQ(Application::InternetReachability(), engine::NetworkReachability::NotReachable);
}

TEST_F(ApplicationTest, MobilePlatformsAreAndroidAndIPhone) {
  const std::pair<RuntimePlatform, bool> cases[] = {
      {RuntimePlatform::Android, true},      {RuntimePlatform::IPhonePlayer, true},
      {RuntimePlatform::LinuxPlayer, false}, {RuntimePlatform::WindowsPlayer, false},
      {RuntimePlatform::OSXEditor, false},
  };
  for (auto [platform, mobile] : cases) {
    ApplicationConfig config;
    config.platform = platform;
    // A path given in the configuration comes back as it is, on each of these platforms.
    config.persistentDataPath = "/data/x";
    Application::Configure(config);
    EXPECT_EQ(Application::IsMobilePlatform(), mobile) << static_cast<int>(platform);
    EXPECT_EQ(Application::PersistentDataPath(), "/data/x");
  }
}

TEST_F(ApplicationTest, DefaultPersistentPathFollowsXdgDataHome) {
  // HOME is pinned because the last three cases fall back to it.
  ScopedEnv home("HOME", "/home/player");
  // A trailing slash must not be doubled, and an empty value counts as unset.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"/srv/data", "/srv/data/VuzOzez"},
      {"/srv/data/", "/srv/data/VuzOzez"},
      {"", "/home/player/.local/share/VuzOzez"},
      {"relative/dir", "/home/player/.local/share/VuzOzez"},  // not absolute: ignored
      {std::nullopt, "/home/player/.local/share/VuzOzez"},
  };
  for (const auto& [xdg, expected] : cases) {
    ScopedEnv data("XDG_DATA_HOME", xdg);
    EXPECT_EQ(Application::DefaultPersistentDataPath(), expected) << xdg.value_or("(unset)");
  }
}

// The test fixtures' own folder: a game installed in the user's folder (settings and
// content) is neither seen nor changed by a test.
TEST_F(ApplicationTest, TestFixturesNeverReachTheUsersDataFolder) {
  TempDir user;
  // Sends the "user's" folder into a temporary one, so the test itself leaves the real folder
  // alone.
  ScopedEnv xdg("XDG_DATA_HOME", user.path());
  std::string installed = Application::DefaultPersistentDataPath();
  engine::StoredSettings::Open(installed + "/settings.sqlite");
  engine::StoredSettings::SetInt("player level", 7);
  // The store has to be closed here: the next access then opens one under the persistent path in
  // force at that time, which is the fixture folder's.
  engine::StoredSettings::Close();
  {
    testsupport::PersistentFolder folder;
    EXPECT_EQ(Application::PersistentDataPath(), folder.path());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_FALSE(engine::StoredSettings::HasKey("player level"));
    engine::StoredSettings::SetInt("test key", 1);
  }
  // Opened by its explicit path, to see that the write made in the inner scope went elsewhere.
  engine::StoredSettings::Open(installed + "/settings.sqlite");
  EXPECT_EQ(engine::StoredSettings::GetInt("player level"), 7);
  EXPECT_FALSE(engine::StoredSettings::HasKey("test key"));
  engine::StoredSettings::Close();
}

// Every call is logged and recorded; the opener runs only in a window, for http(s) addresses.
TEST_F(ApplicationTest, OpenUrlLaunchesNothingHeadlessOrForOtherSchemes) {
  InstallFakeOpener();
  struct Case {
    bool headless;
    const char* url;
  } cases[] = {
      {true, "https://example.com/page?a=1"},
      {false, "file:///etc/passwd"},
      {false, "javascript:alert(1)"},
      {false, "httpx://a"},
      {false, "http:/x"},
      {false, "-h"},
      {false, "xdg-open http://a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    ConfigureDisplay(c.headless);  // a new configuration starts a new record
    Application::OpenURL(c.url);
    EXPECT_TRUE(log->Contains(std::string("Application.OpenURL: ") + c.url));
    EXPECT_EQ(Application::OpenedURLs(), std::vector<std::string>{c.url});
  }
  // One wait after the loop covers all the cases, since a launch from any of them would write the
  // same marker. A passing run spends the full 300 ms here.
  EXPECT_EQ(WaitForMarker(std::chrono::milliseconds(300)), "");
}

TEST_F(ApplicationTest, WindowedOpenUrlPassesTheAddressAsOneArgument) {
  InstallFakeOpener();
  ConfigureDisplay(false);
  // Spaces and shell characters must reach the opener untouched, as one argument.
  const std::string url = "https://example.com/a b;touch /tmp/x$(id)&c='d'";
  Application::OpenURL(url);
  // The leading 1 is the argument count: splitting at the space would raise it, and a shell would
  // have expanded $(id) in the text. Ten seconds is only the upper limit, as the wait ends when
  // the marker appears.
  EXPECT_EQ(WaitForMarker(std::chrono::seconds(10)), "1\n" + url + "\n");
}

}  // namespace

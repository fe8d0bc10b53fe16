// Settings from the package's settings.json, and what they set at start.
#include <gtest/gtest.h>

#include <fstream>

#include "app/app_const.h"
#include "app/app_settings.h"
#include "app/main.h"
#include "engine/platform/application.h"
#include "support/temp_dir.h"

namespace vuz {
namespace {

// Builds a settings text that parses, with the first occurrence of `replace` exchanged for `with`.
// The searched text must occur: otherwise find gives npos and string::replace throws out_of_range.
// "laterKey" is the last member, so a case can swap it for another key without touching the
// commas.
std::string Valid(const std::string& replace = {}, const std::string& with = {}) {
  std::string text = R"({
  "appKeyIos": "1a2b3c4d",
  "appKeyAndroid": "5e6f7a8b",
  "webUrl": "http://updates.test:8080/StreamingAssets/",
  "versionUrl": "http://version.test:8081/version/info?",
  "versionApiKey": "k-123",
  "versionClientId": "c-456",
  "versionTime": "1700000000",
  "laterKey": 7
})";
  if (!replace.empty()) text.replace(text.find(replace), replace.size(), with);
  return text;
}

TEST(AppSettingsTest, ValidFileGivesEveryRequiredValueAndAllowsExtraKeys) {
  AppSettings s = AppSettings::Parse(Valid(), "settings.json");
  EXPECT_EQ(s.Get("appKeyAndroid"), "5e6f7a8b");
  EXPECT_EQ(s.Get("versionTime"), "1700000000");
  EXPECT_TRUE(s.Has("laterKey"));
  // Takes the keys from the parser's own list, so a newly required key that Valid lacks fails this
  // test.
  for (const std::string& key : AppSettings::RequiredKeys()) EXPECT_NO_THROW(s.Get(key));
  // The key is present, as Has reports, but its value is the number 7, and Get hands out texts
  // only.
  EXPECT_THROW(s.Get("laterKey"), AppSettingsError);
}

// One run against other services (--services): only the host and port of each URL change.
TEST(AppSettingsTest, AnotherServiceAddressReplacesOnlyHostAndPort) {
  // The analytics URL has neither port nor path. The new address adds its port, and no slash
  // appears at the end.
  AppSettings s =
      AppSettings::Parse(Valid("\"laterKey\": 7", "\"analyticsUrl\": \"http://stats.test\""),
                         "settings.json")
          .WithServiceAddress("127.0.0.1:4567");
  EXPECT_EQ(s.Get(AppSettings::kWebUrl), "http://127.0.0.1:4567/StreamingAssets/");
  EXPECT_EQ(s.Get(AppSettings::kVersionUrl), "http://127.0.0.1:4567/version/info?");
  EXPECT_EQ(s.Get(AppSettings::kAnalyticsUrl), "http://127.0.0.1:4567");
  EXPECT_EQ(s.Get(AppSettings::kVersionApiKey), "k-123");
}

TEST(AppSettingsTest, ErrorsNameTheFileThePlaceAndTheReasonButNoValue) {
  // `place` is a position when the text is not valid JSON and a key when a value is wrong. In the
  // 1e400 case the second line has two spaces, then "size", a colon and a space, so the number
  // starts at column 11, counted from 1.
  struct Case {
    std::string text, place, reason;
  } cases[] = {
      {"{\n  \"appKeyIos\": \"1a2b3c4d\",\n  oops\n}", "line 3", "syntax error"},
      {"", "line 1", "syntax error"},
      {"{\"appKeyIos\": \"1a2b3c4d\",\n  \"size\": 1e400}", "line 2, column 11", "number overflow"},
      {"[1, 2]", "top level", "expected an object"},
      {Valid("\"appKeyAndroid\": \"5e6f7a8b\",", ""), "key \"appKeyAndroid\"", "missing"},
      {Valid("\"1700000000\"", "1700000000"), "key \"versionTime\"",
       "expected a text, found a number"},
      {Valid("\"k-123\"", "null"), "key \"versionApiKey\"", "expected a text, found null"},
      {Valid("\"c-456\"", "\"\""), "key \"versionClientId\"", "empty"},
      {Valid("/StreamingAssets/\"", "/assets/\""), "key \"webUrl\"", "/StreamingAssets/"},
      {Valid("/version/info?\"", "/version\""), "key \"versionUrl\"", "/version/info?"},
      {Valid("\"laterKey\": 7", "\"socketSendLimitBytes\": -1"), "key \"socketSendLimitBytes\"",
       "expected a positive number, found -1"},
      {Valid("\"laterKey\": 7", "\"updateMaxEntries\": \"many\""), "key \"updateMaxEntries\"",
       "expected a positive number, found a text"},
      {Valid("\"laterKey\": 7", "\"updatePublicKey\": 5"), "key \"updatePublicKey\"",
       "expected a text, found a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    try {
      AppSettings::Parse(c.text, "pkg/settings.json");
      ADD_FAILURE() << "accepted";
    } catch (const AppSettingsError& e) {
      std::string what = e.what();
      EXPECT_EQ(e.File(), "pkg/settings.json");
      EXPECT_NE(what.find("pkg/settings.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.place), std::string::npos) << what;
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
      // These values stand in the texts built by Valid. The rejected webUrl still contains
      // updates.test, for example, so a message that quoted the URL would fail here.
      for (const char* secret : {"5e6f7a8b", "k-123", "updates.test"})
        EXPECT_EQ(what.find(secret), std::string::npos) << what;
    }
  }
}

TEST(AppSettingsTest, MissingFileNamesItsPath) {
  // A file that cannot be read raises the same exception type as one with bad contents, so callers
  // need a single handler.
  try {
    AppSettings::Load("/nonexistent/dir/settings.json");
    FAIL() << "loaded";
  } catch (const AppSettingsError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/settings.json"), std::string::npos);
  }
}

TEST(AppSettingsTest, InstallSetsTheStartValuesOfAppConstAndMain) {
  testsupport::TempDir dir("vuz-settings");
  std::string path = dir / "settings.json";
  // The stream is a temporary that closes at the end of this statement, so the whole text is on
  // disk before Load reads it.
  std::ofstream(path) << Valid();
  AppSettings::Install(AppSettings::Load(path));
  EXPECT_TRUE(AppSettings::Installed());
  EXPECT_EQ(AppConst::WebUrl, "http://updates.test:8080/StreamingAssets/");
  EXPECT_EQ(AppConst::VersionUrl(), "http://version.test:8081/version/info?");
  EXPECT_EQ(Main::appKeyIos, "1a2b3c4d");
  EXPECT_EQ(Main::appKeyAndroid, "5e6f7a8b");
  // The key in use after Install is the iOS one, even though the Android key is set too.
  EXPECT_EQ(Main::appKey, Main::appKeyIos);
  EXPECT_EQ(AppSettings::Current().Get("versionClientId"), "c-456");
}

TEST(AppConstTest, FrameworkRootFollowsTheCurrentDataPath) {
  // The configuration is shared by the whole process. This copy is what the last line puts back,
  // so later tests do not see the made-up paths.
  engine::ApplicationConfig config = engine::Application::Config();
  engine::ApplicationConfig changed = config;
  changed.dataPath = "/pkg/one";
  engine::Application::Configure(changed);
  EXPECT_EQ(AppConst::FrameworkRoot(), "/pkg/one/VuzOzez");
  // The second path shows that the root is worked out on each call: a value kept from the first
  // call would still say /pkg/one.
  changed.dataPath = "/pkg/two";
  engine::Application::Configure(changed);
  EXPECT_EQ(AppConst::FrameworkRoot(), "/pkg/two/VuzOzez");
  engine::Application::Configure(config);
}

}  // namespace
}  // namespace vuz

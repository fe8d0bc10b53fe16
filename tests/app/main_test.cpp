// The entry component: SDK start-ups, the facade start-up and the pause hand-over.
#include <gtest/gtest.h>

#include "ads/rewarded_video_mgr.h"
#include "app/app_facade.h"
#include "app/app_settings.h"
#include "app/main.h"
#include "app/manager_name.h"
#include "app/noti_const.h"
#include "app/start_up_command.h"
#include "delivery/game_manager.h"
#include "engine/core/scene_object.h"
#include "sdk/ads/ad_sdk.h"
#include "sdk/social/social_sdk.h"
#include "support/engine_fixture.h"

namespace vuz {
namespace {

// Wakes the entry component in a scene with installed settings and follows what it starts, using
// the call records that the ad and social SDK classes keep. Waking starts the social SDK; the
// first frame brings the facade start-up with its managers and then the ad SDK. The pause tests
// run with and without the ad manager. The records are static, so the fixture clears them before
// each test.
constexpr const char* kSettings = R"({"appKeyIos": "0a0b0c0d", "appKeyAndroid": "9f8e7d6c",
  "webUrl": "http://u.test/StreamingAssets/", "versionUrl": "http://v.test/version/info?",
  "versionApiKey": "api", "versionClientId": "cid", "versionTime": "1"})";

class MainTest : public testsupport::EngineTest {
 protected:
  MainTest() {
    // The app keys come from these settings, so they are installed before any test adds the
    // component.
    AppSettings::Install(AppSettings::Parse(kSettings, "settings.json"));
    AppFacade::Instance().RegisterCommand<StartUpCommand>(NotiConst::START_UP);
    AdSdk::ResetRecord();
    SocialSdk::ResetRecord();
    // The start-up attaches its managers to this object.
    engine::SceneObject::Create("GameManager");
  }
  // Adding the component wakes it at once, while its start waits for the next frame. Tests use the
  // gap to tell the two stages apart.
  Main* AddMain() { return engine::SceneObject::Create("Main")->AddComponent<Main>(); }
};

TEST_F(MainTest, WakeStartsSocialSdkThenStartStartsFacadeAndAdSdkWithAndroidKey) {
  AddMain();
  EXPECT_EQ(SocialSdk::InitCount(), 1);
  EXPECT_EQ(AdSdk::InitCount(), 0);
  EXPECT_EQ(AppFacade::Instance().GetManager<GameManager>(ManagerName::Game), nullptr);

  engine.RunFrame();
  EXPECT_NE(AppFacade::Instance().GetManager<GameManager>(ManagerName::Game), nullptr);
  EXPECT_EQ(AdSdk::InitCount(), 1);
  // The settings hold a key for each platform, and the Android one is expected here.
  EXPECT_EQ(AdSdk::LastAppKey(), "9f8e7d6c");
  EXPECT_EQ(Main::appKey, "9f8e7d6c");
  // None of the configured keys and ids may appear in any log line.
  for (auto& entry : log->Entries())
    for (const char* secret : {"9f8e7d6c", "0a0b0c0d", "api", "cid"})
      EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;
}

TEST_F(MainTest, AdSdkStartUpCallsInOrderWithTheUnitsTwice) {
  AddMain();
  engine.RunFrame();
  // The whole list is compared, so an extra, missing or reordered call fails. The same ad units go
  // to Init first and to InitDemandOnly after it.
  EXPECT_EQ(AdSdk::Calls(),
            (std::vector<std::string>{
                "SetClientSideCallbacks(true)", "ShouldTrackNetworkState(true)", "GetAdvertiserId",
                "ValidateIntegration", "EngineVersion", "Init(REWARDED_VIDEO,INTERSTITIAL,BANNER)",
                "InitDemandOnly(REWARDED_VIDEO,INTERSTITIAL,BANNER)"}));
}

TEST_F(MainTest, SocialStartUpActivatesOnceInitialisedAndOnlyActivatesWhenAlreadyDone) {
  AddMain();
  EXPECT_EQ(SocialSdk::ActivationCount(), 0);  // the completion comes on a later frame
  engine.RunFrame();
  EXPECT_TRUE(SocialSdk::IsInitialized());
  EXPECT_EQ(SocialSdk::ActivationCount(), 1);
  EXPECT_TRUE(log->Contains("app id " + SocialSdk::AppId()));
  AddMain();  // a second wake: no second initialisation
  engine.RunFrame();
  EXPECT_EQ(SocialSdk::InitCount(), 1);
  // One activation came from the completed initialisation and one straight from the second wake.
  EXPECT_EQ(SocialSdk::ActivationCount(), 2);
}

// Pause and resume reach the ad SDK with or without the ad manager in the scene; with it, its
// "ad playing" flag follows and the log names the state.
class MainPauseTest : public MainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MainPauseTest, PauseThenResumeNotifiesTheAdSdk) {
  RewardedVideoMgr* ads =
      GetParam() ? engine::SceneObject::Create("Ads")->AddComponent<RewardedVideoMgr>() : nullptr;
  AddMain();
  engine.RunFrame();

  engine.SetPaused(true);
  if (ads) {
    EXPECT_TRUE(ads->isAdPlaying);
    EXPECT_TRUE(log->Contains(" = True", engine::LogLevel::Info));
  }
  engine.SetPaused(false);
  // Holds in both variants: exactly one notice for the pause and one for the resume.
  EXPECT_EQ(AdSdk::PauseNotices(), (std::vector<bool>{true, false}));
  if (ads) {
    EXPECT_FALSE(ads->isAdPlaying);
    auto entries = log->Entries();
    // Searched from the newest entry back, because the pause logged a line of the same kind before
    // the resume did.
    auto last = std::find_if(entries.rbegin(), entries.rend(), [](auto& e) {
      return e.text.find("OnApplicationPause") != std::string::npos;
    });
    // Must stop the test here, since the next line dereferences the iterator.
    ASSERT_NE(last, entries.rend());
    EXPECT_TRUE(last->text.ends_with(" = False")) << last->text;
  }
}

// Runs the test once with false and once with true, named "Absent" and "InTheScene".
INSTANTIATE_TEST_SUITE_P(AdManager, MainPauseTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InTheScene" : "Absent"; });

}  // namespace
}  // namespace vuz

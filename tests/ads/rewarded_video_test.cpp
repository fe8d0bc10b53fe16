// The ad manager on the ad SDK stand-in: the state, reward and ad-event sequences of each
// situation, the interstitial paths and banners, through the stand-in's real events, with
// the ad records sent to the devserver and the music on the sound manager.
#include <gtest/gtest.h>

#include "ads/rewarded_video_mgr.h"
#include "analytics/analytics_service_fixture.h"
#include "audio/sound_manager.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_mixer.h"
#include "sdk/ads/ad_sdk.h"
#include "support/wav_file.h"

namespace vuz {
namespace {

// The handlers store `tostring` of each value because `table.concat` accepts strings and numbers
// but not booleans. They look up the globals `states` and `rewards` on each call, so a test can
// start afresh by assigning new tables, without registering the callback again.
constexpr const char* kScript = R"(
  states, rewards = {}, {}
  mgr = RewardedVideoMgr.getInstance()
  mgr:SetLuaCallback(function(s) table.insert(states, tostring(s)) end)
  function reward(r) table.insert(rewards, tostring(r)) end
  function joined(t) return table.concat(t, ",") end
)";

// Each test drives the manager through Lua, lets frames pass so the SDK's events arrive, then
// compares the joined states and rewards, the log and the SDK's recorded calls.
class RewardedVideoTest : public analyticstest::AnalyticsServiceTest {
 protected:
  // The order counts: the SDK record is cleared before the manager exists, so the subscriptions it
  // makes are recorded, and the music file is written before anything plays it.
  RewardedVideoTest() {
    AdSdk::ResetRecord();
    engine::AudioMixer::ClearRecord();
    testsupport::WriteFile(resources_ / "music/bg1.wav", testsupport::WavBytes(0.5));
    engine::Resources::SetRoot(resources_.path());
    engine::SceneObject::Find("GameManager")->AddComponent<engine::AudioSource>();
    sound_ = AppFacade::Instance().AddManager<SoundManager>("SoundManager");
    engine::SceneObject::Create("Ads")->AddComponent<RewardedVideoMgr>();
    lua_ = StartedManager();
    // The script and the music come after this frame because both use managers that have to be
    // started.
    engine.RunFrame();  // the managers start
    Run(lua_, kScript);
    sound_->PlayBacksound("music/bg1", true);
  }
  // The SDK record and the resource root are static and outlive the fixture. The root is reset in
  // this body, before the member `resources_` is destroyed.
  ~RewardedVideoTest() override {
    AdSdk::ResetRecord();
    engine::Resources::SetRoot("");
  }

  // Starts from default settings on each call, so a change made for one case does not carry over
  // to the next. The parameter is a plain function pointer, so the lambdas passed in cannot
  // capture.
  void Configure(void (*change)(AdSdkSettings&)) {
    AdSdkSettings s;
    change(s);
    AdSdk::Configure(s);
  }
  // Evaluates one expression and gives its string, or "" when the script fails or returns nothing.
  // Booleans are wrapped in `tostring` by the callers.
  std::string Lua(const std::string& expr) {
    auto r = Run(lua_, "return " + expr);
    return r && !r->empty() ? (*r)[0].String() : "";
  }
  // The ad records in the order they were sent.
  std::vector<std::string> AdEvents() const {
    std::vector<std::string> out;
    // `rfind` with position 0 matches only at the start of the text. The prefix is 9 characters
    // long, so "ad event imp" gives "imp".
    for (auto& e : log->Entries())
      if (e.text.rfind("ad event ", 0) == 0) out.push_back(e.text.substr(9));
    return out;
  }
  // Runs a fixed 20 frames rather than waiting for the close, so it suits only settings whose
  // whole advert fits in them.
  bool AdvertOver() {
    engine.RunFrames(20);
    return !AdSdk::Card().showing;
  }

  testsupport::TempDir resources_;
  SoundManager* sound_ = nullptr;
  LuaManager* lua_ = nullptr;
};

using Events = std::vector<std::string>;
using Json = nlohmann::ordered_json;

// One situation and its outcome. `states` and `rewards` are the comma-joined values the handlers
// received, in order, and `musicPaused` is the state after the advert is over.
struct Row {
  const char* name;
  void (*settings)(AdSdkSettings&);
  bool withHandle;
  const char* states;
  const char* rewards;
  Events events;
  bool musicPaused;
};

TEST_F(RewardedVideoTest, EachSituationGivesItsStatesRewardsAndRecords) {
  // The order of the records is part of each expectation: a normal close comes after "play_done",
  // but when no further video is available "play_close" comes first and the state handler gets a
  // second false.
  const Row rows[] = {
      {"reward before close",
       [](AdSdkSettings&) {},
       true,
       "true,false",
       "true",
       {"imp", "play_done", "play_close"},
       false},
      {"reward and a click",
       [](AdSdkSettings& s) { s.click = true; },
       true,
       "true,false",
       "true",
       {"imp", "play_click", "play_done", "play_close"},
       false},
      {"no reward",
       [](AdSdkSettings& s) { s.rewardEvent = false; },
       true,
       "true,false",
       "false",
       {"imp", "play_done", "play_close"},
       false},
      {"no further video at start",
       [](AdSdkSettings& s) { s.availableAtStart = false; },
       true,
       "true,false,false",
       "false",
       {"imp", "play_close", "play_done"},
       false},
      {"no further video at end",
       [](AdSdkSettings& s) { s.availableAtEnd = false; },
       true,
       "true,false,false",
       "false",
       {"imp", "play_close", "play_done"},
       false},
      {"show failed",
       [](AdSdkSettings& s) { s.showFailure = true; },
       true,
       "true,false",
       "false",
       {"imp", "play_close", "play_fail"},
       false},
      {"no video, handle",
       [](AdSdkSettings& s) { s.rewardedAvailable = false; },
       true,
       "false",
       "false",
       {"imp"},
       false},
      {"no video, no handle",
       [](AdSdkSettings& s) { s.rewardedAvailable = false; },
       false,
       "",
       "",
       {"imp"},
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Configure(row.settings);
    // AdEvents reads the whole log, so records of the previous row would otherwise be counted
    // again.
    log->Clear();
    // Gives each row playing music to begin with, whatever the row before it left behind.
    sound_->UnPauseBacksound();
    Run(lua_, "states, rewards = {}, {}");
    Run(lua_, row.withHandle ? "mgr:ShowRewardedVideo(reward)" : "mgr:ShowRewardedVideo()");
    // Nothing arrives inside the call but the not-available answer.
    if (row.withHandle && std::string(row.states) != "false") {
      EXPECT_EQ(Lua("joined(rewards)"), "");
    }
    ASSERT_TRUE(AdvertOver());
    EXPECT_EQ(Lua("joined(states)"), row.states);
    EXPECT_EQ(Lua("joined(rewards)"), row.rewards);
    EXPECT_EQ(AdEvents(), row.events);
    EXPECT_EQ(sound_->Audio()->IsPaused(), row.musicPaused);
  }
  // Music the player had paused stays paused after an advert.
  Configure([](AdSdkSettings&) {});
  sound_->PauseBacksound();
  Run(lua_, "mgr:ShowRewardedVideo(reward)");
  ASSERT_TRUE(AdvertOver());
  EXPECT_TRUE(sound_->Audio()->IsPaused());
  // The records reached the service as type 1003 with the record's members in order.
  FinishRequests();
  Json events = Fetch("/api/events");
  ASSERT_FALSE(events.empty());
  Json param = events[0]["envelope"]["_param"];
  EXPECT_EQ(events[0]["envelope"]["_type"], 1003);
  std::vector<std::string> keys;
  // Json is the ordered variant, which keeps members as they were received. The default nlohmann
  // type sorts its keys, which would put "pos_id" before "time" and hide the real order.
  for (auto it = param.begin(); it != param.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"event", "time", "pos_id", "source"}));
  EXPECT_EQ(param["pos_id"], 1);
  EXPECT_EQ(param["source"], RewardedVideoMgr::kProviderName);
}

// The second request is made from inside the first one's handler. If the manager cleared its
// handle after that call instead of before it, the new handle would be wiped and "second true"
// would never appear.
TEST_F(RewardedVideoTest, HandlesAreClearedBeforeTheCallSoChainedRequestsKeepTheirs) {
  Run(lua_, R"(
    mgr:ShowRewardedVideo(function(r)
      table.insert(rewards, "first " .. tostring(r))
      mgr:ShowRewardedVideo(function(r2) table.insert(rewards, "second " .. tostring(r2)) end)
    end)
  )");
  // Two adverts run one after the other, hence twice the 20 frames of AdvertOver.
  engine.RunFrames(40);
  EXPECT_EQ(Lua("joined(rewards)"), "first true,second true");
}

// The close answers the handle with false, and the reward that follows finds no handle left and
// only sets IsAdRewarded. The next request puts that flag back to false.
TEST_F(RewardedVideoTest, ASecondRequestReplacesTheHandleAndALateRewardOnlySetsTheFlag) {
  Configure([](AdSdkSettings& s) { s.rewardAfterClose = true; });
  Run(lua_, "mgr:ShowRewardedVideo(function() table.insert(rewards, 'dropped') end)");
  Run(lua_, "mgr:ShowRewardedVideo(reward)");
  ASSERT_TRUE(AdvertOver());
  EXPECT_EQ(Lua("joined(rewards)"), "false");  // the close came before the reward
  EXPECT_EQ(Lua("tostring(mgr.IsAdRewarded)"), "true");
  Run(lua_, "mgr:SetLuaCallback(nil)");
  Run(lua_, "mgr:ShowRewardedVideo()");  // no state handle: nothing fails
  EXPECT_EQ(Lua("tostring(mgr.IsAdRewarded)"), "false");
  ASSERT_TRUE(AdvertOver());
  EXPECT_FALSE(log->Contains("failed", engine::LogLevel::Error));
}

// An error in the reward handle must not cut the closing sequence short: the final false state and
// the "play_close" record are still expected after it.
TEST_F(RewardedVideoTest, ScriptErrorsInHandlesAreLoggedAndTheStateStillEnds) {
  Run(lua_, "mgr:ShowRewardedVideo(function() error('boom') end)");
  ASSERT_TRUE(AdvertOver());
  EXPECT_TRUE(log->Contains("boom", engine::LogLevel::Error));
  EXPECT_EQ(Lua("joined(states)"), "true,false");
  EXPECT_EQ(AdEvents().back(), "play_close");
}

TEST_F(RewardedVideoTest, DemandOnlyVideoIsShownOnlyWhenAvailable) {
  Run(lua_, "mgr:ShowRewardedVideo()");
  ASSERT_TRUE(AdvertOver());
  Configure([](AdSdkSettings& s) { s.demandOnlyAvailable = true; });
  Run(lua_, "RewardedVideoMgr.REWARDED_INSTANCE_ID = '7'; mgr:ShowRewardedVideo()");
  ASSERT_TRUE(AdvertOver());
  auto calls = AdSdk::Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowDemandOnlyRewardedVideo(7)"), 1);
  // The first request finds no demand-only video for instance 0, so the availability check is
  // recorded; the second, with the id changed to 7, is the one that shows it.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "IsDemandOnlyRewardedVideoAvailable(0)"), 1);
}

TEST_F(RewardedVideoTest, InterstitialHandlersAreSubscribedRightAfterTheRewardedOnes) {
  std::vector<std::string> subscriptions;
  // Strips the 10 characters of "Subscribe(" and the closing bracket, 11 in all:
  // "Subscribe(InterstitialAdReady)" has 30 characters and leaves the 19 of the event name.
  for (auto& c : AdSdk::Calls())
    if (c.rfind("Subscribe(", 0) == 0) subscriptions.push_back(c.substr(10, c.size() - 11));
  // An ASSERT, because the fixed indices below would read past the end of a shorter list.
  ASSERT_EQ(subscriptions.size(), 28u);
  EXPECT_EQ(subscriptions[0], "RewardedVideoAdOpened");
  EXPECT_EQ(subscriptions[14], "RewardedVideoAdLoadFailedDemandOnly");
  EXPECT_EQ(subscriptions[15], "InterstitialAdReady");
  EXPECT_EQ(subscriptions[21], "InterstitialAdClosed");
  EXPECT_EQ(subscriptions[27], "InterstitialAdClosedDemandOnly");
}

TEST_F(RewardedVideoTest, InterstitialPaths) {
  struct Case {
    const char* name;
    void (*settings)(AdSdkSettings&);
    const char* call;
    const char* states;
    const char* results;
    // How many times "LoadInterstitial" is recorded. In these cases a request with a handle leads
    // to one load, whether it was shown, failed or not ready, and a request without a handle leads
    // to none.
    int loads;
  };
  // In the last case the second request starts inside the first one's callback, before the first
  // has reported its false state, so both trues come ahead of both falses.
  const Case cases[] = {
      {"shown and closed", [](AdSdkSettings&) {}, "mgr:ShowInterstitial(reward)", "true,false",
       "true", 1},
      {"not ready, handle", [](AdSdkSettings& s) { s.interstitialReady = false; },
       "mgr:ShowInterstitial(reward)", "false", "false", 1},
      {"not ready, no handle", [](AdSdkSettings& s) { s.interstitialReady = false; },
       "mgr:ShowInterstitial()", "false", "", 0},
      {"show failed", [](AdSdkSettings& s) { s.interstitialShowFailure = true; },
       "mgr:ShowInterstitial(reward)", "true,false", "false", 1},
      {"closed, no handle", [](AdSdkSettings&) {}, "mgr:ShowInterstitial()", "true,false", "", 0},
      {"a request inside the callback keeps its handle",
       [](AdSdkSettings& s) { s.interstitialReadyAfterShow = true; },
       "mgr:ShowInterstitial(function(r) reward(r); mgr:ShowInterstitial(reward) end)",
       "true,true,false,false", "true,true", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdSdk::ResetRecord();
    Configure(c.settings);
    // Called again because the record was just reset. It adds no "LoadInterstitial" itself, as the
    // cases expecting 0 loads show.
    RewardedVideoMgr::getInstance()->OnInitInterstitialAd();
    Run(lua_, "states, rewards = {}, {}");
    Run(lua_, c.call);
    engine.RunFrames(30);
    EXPECT_EQ(Lua("joined(states)"), c.states);
    EXPECT_EQ(Lua("joined(rewards)"), c.results);
    auto calls = AdSdk::Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "LoadInterstitial"), c.loads);
  }
  // The log is not cleared between the cases, so this one check covers them all.
  EXPECT_TRUE(AdEvents().empty());  // interstitials send no records
}

TEST_F(RewardedVideoTest, BannerCommandsPassInAnyOrder) {
  Run(lua_,
      "mgr:HideBanner(); mgr:ShowBanner(); mgr:LoadBanner(); mgr:DestroyBanner(); "
      "mgr:SetUserId('u1')");
  // Keeps only the banner calls, so SetUserId and the subscriptions do not disturb the comparison.
  // ShowBanner is recorded under the SDK's name, "DisplayBanner".
  Events banner;
  for (auto& c : AdSdk::Calls())
    if (c.find("Banner") != std::string::npos) banner.push_back(c);
  EXPECT_EQ(banner,
            (Events{"HideBanner", "DisplayBanner", "LoadBanner(320x50,bottom)", "DestroyBanner"}));
  EXPECT_EQ(AdSdk::UserId(), "u1");
}

TEST_F(RewardedVideoTest, TheAdvertCardCountsDownAndShowsItsCloseButton) {
  AdSdkSettings s;
  s.videoFrames = 120;
  s.delayFrames = 2;
  AdSdk::Configure(s);
  Run(lua_, "mgr:ShowRewardedVideo(reward)");
  engine.RunFrames(3);
  AdCard card = AdSdk::Card();
  EXPECT_TRUE(card.showing);
  EXPECT_EQ(card.kind, "rewarded");
  EXPECT_GT(card.secondsLeft, 1.5);
  EXPECT_FALSE(card.closeVisible);
  // With the 3 frames above this makes 129, past the 120 of the video.
  engine.RunFrames(126);  // the video has ended, the reward has come
  card = AdSdk::Card();
  EXPECT_TRUE(card.closeVisible);
  // No frame runs between the press and the checks, so the card has to close and the reward handle
  // has to be answered within this call.
  AdSdk::PressClose();
  EXPECT_FALSE(AdSdk::Card().showing);
  EXPECT_EQ(Lua("joined(rewards)"), "true");
}

// A callback that asks for the next video at once and raises, ~200 deep (past the nesting
// limit): every level is logged, and the engine shuts down cleanly after (it did not).
TEST_F(RewardedVideoTest, AFloodOfNestedRequestsFromARaisingCallbackEndsCleanly) {
  // Without a video the answer arrives inside the request, so the reward handle nests directly;
  // with one, the nesting comes from the state handler, which asks again on each true.
  for (bool available : {false, true}) {
    SCOPED_TRACE(available);
    if (!available)
      Configure([](AdSdkSettings& s) {
        s.rewardedAvailable = false;
        s.availableAtStart = false;
      });
    else
      Configure([](AdSdkSettings&) {});
    // `depth` is raised before the request, so a level counts even though it ends in an error. The
    // outer `pcall` keeps an error from the first request from ending the script before the state
    // handler is removed.
    Run(lua_, R"(
      depth = 0
      function again()
        depth = depth + 1
        mgr:ShowRewardedVideo(again)
        error("raised at " .. depth)
      end
      mgr:SetLuaCallback(function(playing) if playing then again() end end)
      pcall(mgr.ShowRewardedVideo, mgr, again)
      mgr:SetLuaCallback(nil)
    )");
    // Only a lower bound is checked, since the exact depth depends on where the nesting limit
    // stops the recursion.
    EXPECT_GE(std::stoi(Lua("tostring(depth)")), 50);
    engine.RunFrames(60);
  }
}

}  // namespace
}  // namespace vuz

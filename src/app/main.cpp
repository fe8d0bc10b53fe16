/*
 * Ties the SDKs and the facade to the life of the entry component. The social SDK comes first, in
 * Awake; Start then runs the facade's start-up before the ad SDK is set up. ApplySettings has to
 * run before Start, because the ad SDK is initialised with the key held in the static fields at
 * that moment.
 */
#include "app/main.h"

#include <functional>

#include "ads/rewarded_video_mgr.h"
#include "app/app_facade.h"
#include "app/app_settings.h"
#include "engine/core/component_registry.h"
#include "engine/log/log.h"
#include "sdk/ads/ad_sdk.h"
#include "sdk/social/social_sdk.h"

namespace vuz {

void Main::ApplySettings(const AppSettings& settings) {
  appKeyIos = settings.Get(AppSettings::kAppKeyIos);
  appKeyAndroid = settings.Get(AppSettings::kAppKeyAndroid);
  // Holds only until InitAdSdk, which replaces it with the Android key.
  appKey = appKeyIos;
}

void Main::Awake() {
  InitSocialSdk();
}

void Main::Start() {
  AppFacade::Instance().StartUp();
  InitAdSdk();
}

void Main::OnApplicationPause(bool isPaused) {
  engine::Log::Info(std::string("OnApplicationPause isPaused = ") + (isPaused ? "True" : "False"));
  AdSdk::OnApplicationPause(isPaused);
  // Without a manager instance only the ad SDK hears of the pause.
  if (RewardedVideoMgr* mgr = RewardedVideoMgr::getInstance()) mgr->isAdPlaying = isPaused;
}

void Main::InitSocialSdk() {
  // The SDK's state outlives this component, so a later Awake only reports the activation and does
  // not initialise again.
  if (SocialSdk::IsInitialized()) {
    SocialSdk::ActivateApp();
    return;
  }
  // Made once and reused by later start-ups.
  static const std::function<void()> onInitComplete = [] {
    SocialSdk::ActivateApp();
    engine::Log::Info("social SDK initialised, app id " + SocialSdk::AppId());
  };
  SocialSdk::Init(onInitComplete);
}

void Main::InitAdSdk() {
  appKey = appKeyAndroid;
  engine::Log::Info("ad SDK start-up");
  // The callback mode and network tracking are set before Init below.
  AdSdk::SetClientSideCallbacks(true);
  AdSdk::ShouldTrackNetworkState(true);
  engine::Log::Info("ad SDK advertiser id: " + AdSdk::GetAdvertiserId());
  engine::Log::Info("ad SDK: validating the integration");
  AdSdk::ValidateIntegration();
  engine::Log::Info("ad SDK engine version: " + AdSdk::EngineVersion());
  engine::Log::Info("ad SDK: initialising mediation");
  AdSdk::Init(appKey, {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});
  AdSdk::InitDemandOnly(appKey, {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});
}

VUZ_REGISTER_COMPONENT(Main, engine::Component) {}

}  // namespace vuz

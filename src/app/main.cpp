#include "app/main.h"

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
  if (RewardedVideoMgr* mgr = RewardedVideoMgr::getInstance()) mgr->isAdPlaying = isPaused;
}

void Main::InitSocialSdk() {
  SocialSdk::Init();
}

void Main::InitAdSdk() {
  appKey = appKeyAndroid;
  AdSdk::Init(appKey);
}

VUZ_REGISTER_COMPONENT(Main, engine::Component) {}

}  // namespace vuz

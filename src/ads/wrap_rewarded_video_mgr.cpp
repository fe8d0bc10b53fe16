// Script face of the ad manager: rewarded videos, interstitials, banners, its single
// instance and the flags.
#include "ads/rewarded_video_mgr.h"
#include "delivery/game_manager.h"
#include "delivery/lua_local_date_time.h"
#include "lua/class_builder.h"

VUZ_LUA_BINDING(RewardedVideoMgr) {
  using vuz::RewardedVideoMgr;
  lua::Class<RewardedVideoMgr>("RewardedVideoMgr")
      .Base<engine::Component>()
      .Static("getInstance", &RewardedVideoMgr::getInstance)
      .StaticProperty(
          "instance", [] { return RewardedVideoMgr::instance.Get(); },
          [](RewardedVideoMgr* m) { RewardedVideoMgr::instance = m; })
      .StaticProperty(
          "REWARDED_INSTANCE_ID", [] { return RewardedVideoMgr::REWARDED_INSTANCE_ID; },
          [](const std::string& v) { RewardedVideoMgr::REWARDED_INSTANCE_ID = v; })
      .StaticProperty(
          "INTERSTITIAL_INSTANCE_ID", [] { return RewardedVideoMgr::INTERSTITIAL_INSTANCE_ID; },
          [](const std::string& v) { RewardedVideoMgr::INTERSTITIAL_INSTANCE_ID = v; })
      .Static("ConvertDateTimeInt", &vuz::GameManager::ConvertDateTimeInt)
      .Params({"time"})
      .Method("SetLuaCallback", &RewardedVideoMgr::SetLuaCallback)
      .Params({"callback"})
      .Method("IsCanLookRewardedVideo", &RewardedVideoMgr::IsCanLookRewardedVideo)
      .Method("ShowRewardedVideo", &RewardedVideoMgr::ShowRewardedVideo)
      .Params({"handle"})
      .Method("ShowRewardedVideo", [](RewardedVideoMgr& m) { m.ShowRewardedVideo({}); })
      .Method("SetUserId", &RewardedVideoMgr::SetUserId)
      .Params({"userId"})
      .Method("LoadBanner", &RewardedVideoMgr::LoadBanner)
      .Method("ShowBanner", &RewardedVideoMgr::ShowBanner)
      .Method("HideBanner", &RewardedVideoMgr::HideBanner)
      .Method("DestroyBanner", &RewardedVideoMgr::DestroyBanner)
      .Method("LoadInterstitial", &RewardedVideoMgr::LoadInterstitial)
      .Method("ShowInterstitial", &RewardedVideoMgr::ShowInterstitial)
      .Params({"handle"})
      .Method("ShowInterstitial", [](RewardedVideoMgr& m) { m.ShowInterstitial({}); })
      .Field("isAdPlaying", &RewardedVideoMgr::isAdPlaying)
      .Field("isApplicationPauseing", &RewardedVideoMgr::isApplicationPauseing)
      .Field("IsAdRewarded", &RewardedVideoMgr::IsAdRewarded);
}

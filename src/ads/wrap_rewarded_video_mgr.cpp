// Script face of the ad manager: rewarded videos, interstitials, banners, its single
// instance and the flags.
#include "ads/rewarded_video_mgr.h"
#include "delivery/game_manager.h"
#include "delivery/lua_local_date_time.h"
#include "lua/class_builder.h"

// Publishes the manager's script-facing part under the name RewardedVideoMgr. The demand-only
// calls, StateUpdate, ExcRewardCallback, DotAd and PauseBacksound are not bound, so scripts cannot
// run those steps directly; the pending handles are not exposed as fields either and are set only
// through the show methods and SetLuaCallback. The names in quotes are what scripts call, so
// renaming a C++ member leaves scripts working as long as its string stays the same.
VUZ_LUA_BINDING(RewardedVideoMgr) {
  using vuz::RewardedVideoMgr;
  // Each Doc, Params and TypeOf describes the entry just before it, so a new entry must not be
  // placed between a method and its descriptions. The show methods are bound twice: the second
  // form takes no argument and passes an empty handle, which the manager tests for before calling.
  // The static properties need lambdas because `instance` is a weak reference, handed out as a
  // plain pointer that is null once the manager is gone, and because the ids are static strings,
  // not members of an object. ConvertDateTimeInt is GameManager's function, offered here under
  // this class as well.
  lua::Class<RewardedVideoMgr>("RewardedVideoMgr")
      .Doc(
          "The ad manager: rewarded videos, interstitials and banners on the ad SDK stand-in. "
          "Around a rewarded video it pauses the music, reports the playing state and sends one "
          "analytics record (Dot type 1003) per step of the video's life.")
      .Base<engine::Component>()
      .Static("getInstance", &RewardedVideoMgr::getInstance)
      .Doc("The manager that woke last; nil when none or destroyed.")
      .StaticProperty(
          "instance", [] { return RewardedVideoMgr::instance.Get(); },
          [](RewardedVideoMgr* m) { RewardedVideoMgr::instance = m; })
      .Doc("The same as getInstance(); assignable.")
      .StaticProperty(
          "REWARDED_INSTANCE_ID", [] { return RewardedVideoMgr::REWARDED_INSTANCE_ID; },
          [](const std::string& v) { RewardedVideoMgr::REWARDED_INSTANCE_ID = v; })
      .Doc("The SDK placement id of the rewarded video (from the settings).")
      .StaticProperty(
          "INTERSTITIAL_INSTANCE_ID", [] { return RewardedVideoMgr::INTERSTITIAL_INSTANCE_ID; },
          [](const std::string& v) { RewardedVideoMgr::INTERSTITIAL_INSTANCE_ID = v; })
      .Doc("The SDK placement id of the interstitial (from the settings).")
      .Static("ConvertDateTimeInt", &vuz::GameManager::ConvertDateTimeInt)
      .Params({"time"})
      .Doc(
          "Seconds from 1970-01-01 00:00 local time to `time` (a local date-time table), as a "
          "32-bit number.")
      .Method("SetLuaCallback", &RewardedVideoMgr::SetLuaCallback)
      .Params({"callback"})
      .Doc(
          "Sets the state handle: `callback(isPlaying)` is called with true when an advert (a "
          "rewarded video or an interstitial) starts and false when it ends; replaces the previous "
          "one.")
      .TypeOf("callback", "fun(isPlaying: boolean)")
      .Method("IsCanLookRewardedVideo", &RewardedVideoMgr::IsCanLookRewardedVideo)
      .Doc("Whether a rewarded video is ready to show now.")
      .Method("ShowRewardedVideo", &RewardedVideoMgr::ShowRewardedVideo)
      .Params({"handle"})
      .Doc(
          "Shows a rewarded video; `handle(isRewarded)` is called once when it closes: true when "
          "the player earned the reward, false when it failed or was skipped (also at once when "
          "none is available).")
      .TypeOf("handle", "fun(isRewarded: boolean)")
      .Method("ShowRewardedVideo", [](RewardedVideoMgr& m) { m.ShowRewardedVideo({}); })
      .Doc("Shows a rewarded video without a completion handle.")
      .Method("SetUserId", &RewardedVideoMgr::SetUserId)
      .Params({"userId"})
      .Doc("Sets the user id the ad SDK reports.")
      .Method("LoadBanner", &RewardedVideoMgr::LoadBanner)
      .Doc("Loads the banner.")
      .Method("ShowBanner", &RewardedVideoMgr::ShowBanner)
      .Doc("Shows the loaded banner.")
      .Method("HideBanner", &RewardedVideoMgr::HideBanner)
      .Doc("Hides the banner.")
      .Method("DestroyBanner", &RewardedVideoMgr::DestroyBanner)
      .Doc("Removes the banner.")
      .Method("LoadInterstitial", &RewardedVideoMgr::LoadInterstitial)
      .Doc("Loads an interstitial advert.")
      .Method("ShowInterstitial", &RewardedVideoMgr::ShowInterstitial)
      .Params({"handle"})
      .Doc(
          "Shows the loaded interstitial; `handle(shown)` is called once when it closes (true) or "
          "fails to show (false).")
      .TypeOf("handle", "fun(shown: boolean)")
      .Method("ShowInterstitial", [](RewardedVideoMgr& m) { m.ShowInterstitial({}); })
      .Doc("Shows the loaded interstitial without a handle.")
      .Field("isAdPlaying", &RewardedVideoMgr::isAdPlaying)
      .Doc("True while an advert covers the game; the gameplay pauses meanwhile.")
      .Field("isApplicationPauseing", &RewardedVideoMgr::isApplicationPauseing)
      .Doc("True while the application is paused (set by the host).")
      .Field("IsAdRewarded", &RewardedVideoMgr::IsAdRewarded)
      .Doc("Whether the last rewarded video earned its reward.");
}

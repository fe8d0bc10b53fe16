#pragma once
// The ad manager: rewarded videos, interstitials and banners for the scripts, on the ad SDK.
// Around a rewarded video it pauses the music (and resumes it when the advert is gone), reports a
// playing state to the state handle and sends one analytics record per step of the video's life.
// Also the single-instance accessor and the pause flag that the gameplay obeys (see AdPause).
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "lua/lua_function.h"
#include "sdk/ads/ad_event.h"

namespace vuz {

class RewardedVideoMgr : public engine::Component {
 public:
  static constexpr int kAdEventType = 1003;
  static constexpr int kPositionId = 1;
  // The "source" of the ad records: a neutral word for the mediation provider.
  static constexpr const char* kProviderName = "mediator";
  static constexpr int kBannerWidth = 320;
  static constexpr int kBannerHeight = 50;
  static constexpr const char* kBannerPosition = "bottom";

  // Set when a manager wakes; weak, so a destroyed manager reads as none.
  static inline engine::WeakRef<RewardedVideoMgr> instance;
  static RewardedVideoMgr* getInstance() { return instance.Get(); }
  static inline std::string REWARDED_INSTANCE_ID = "0";
  static inline std::string INTERSTITIAL_INSTANCE_ID = "0";

  void Awake() override;
  void Start() override;

  // script-facing
  void SetLuaCallback(lua::LuaFunction handle);
  bool IsCanLookRewardedVideo();
  void ShowRewardedVideo(lua::LuaFunction handle);
  void SetUserId(const std::string& id);
  void LoadBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void LoadInterstitial();
  void ShowInterstitial(lua::LuaFunction handle);

  // internal
  void StateUpdate(bool isPlaying);
  void ExcRewardCallback(bool isPlaying, bool isReward);
  void DotAd(const std::string& eventType);
  void PauseBacksound(bool isPause);
  void ShowDemandOnlyRewardedVideo();
  void OnInitInterstitialAd();
  void LoadDemandOnlyInterstitial();
  void ShowDemandOnlyInterstitial();
  // The ad record of an event type, as DotAd sends it.
  static nlohmann::ordered_json AdRecord(const std::string& eventType);

  lua::LuaFunction rewardedCallback;
  lua::LuaFunction interstitialCallback;
  bool isAdPlaying = false;
  bool isApplicationPauseing = false;
  bool IsAdRewarded = false;
  lua::LuaFunction LuaStateCallback;

 private:
  void Handle(AdEvent event, void (RewardedVideoMgr::*handler)(const AdEventArgs&));
  void RewardedVideoAdOpenedEvent(const AdEventArgs&);
  void RewardedVideoAdClosedEvent(const AdEventArgs&);
  void RewardedVideoAvailabilityChangedEvent(const AdEventArgs&);
  void RewardedVideoAdStartedEvent(const AdEventArgs&);
  void RewardedVideoAdEndedEvent(const AdEventArgs&);
  void RewardedVideoAdRewardedEvent(const AdEventArgs&);
  void RewardedVideoAdShowFailedEvent(const AdEventArgs&);
  void RewardedVideoAdClickedEvent(const AdEventArgs&);
  void DemandOnlyEvent(const AdEventArgs&);
  void DemandOnlyFailedEvent(const AdEventArgs&);
  void InterstitialAdShowFailedEvent(const AdEventArgs&);
  void InterstitialAdClosedEvent(const AdEventArgs&);
  void InterstitialLogEvent(const AdEventArgs&);
  void EarlyFinishIfNoVideo(const char* event);
  bool subscribed_ = false;
  bool pausedMusic_ = false;  // the show paused a playing track
};

}  // namespace vuz

#pragma once
// Stand-in for the ad-mediation SDK: its calls, and its events raised later through the
// main-thread queue (never inside a call) in the order opened, started, ended, rewarded,
// closed. Behaviour comes from AdSdkSettings; every call is recorded for tests. The
// application key is kept for tests but never logged or recorded as text.
#include <functional>
#include <string>
#include <vector>

#include "sdk/ads/ad_card.h"
#include "sdk/ads/ad_event.h"
#include "sdk/ads/ad_sdk_settings.h"

namespace vuz {

class AdSdk {
 public:
  using Handler = std::function<void(const AdEventArgs&)>;

  static void Configure(const AdSdkSettings& settings);
  static const AdSdkSettings& Settings();

  // start-up
  static void SetClientSideCallbacks(bool on);
  static void ShouldTrackNetworkState(bool on);
  static std::string GetAdvertiserId();
  static void ValidateIntegration();
  static std::string EngineVersion();
  static void Init(const std::string& appKey, const std::vector<AdUnit>& units);
  static void InitDemandOnly(const std::string& appKey, const std::vector<AdUnit>& units);
  static void Subscribe(AdEvent event, Handler handler);
  static void SetUserId(const std::string& id);
  static void OnApplicationPause(bool isPaused);

  // rewarded video
  static bool IsRewardedVideoAvailable();
  static void ShowRewardedVideo();
  static bool IsDemandOnlyRewardedVideoAvailable(const std::string& instanceId);
  static void ShowDemandOnlyRewardedVideo(const std::string& instanceId);

  // interstitial
  static void LoadInterstitial();
  static bool IsInterstitialReady();
  static void ShowInterstitial();
  static void LoadDemandOnlyInterstitial(const std::string& instanceId);
  static bool IsDemandOnlyInterstitialReady(const std::string& instanceId);
  static void ShowDemandOnlyInterstitial(const std::string& instanceId);

  // banner
  static void LoadBanner(int width, int height, const std::string& position);
  static void DisplayBanner();
  static void HideBanner();
  static void DestroyBanner();

  // The advert card; PressClose closes an advert whose close button shows.
  static AdCard Card();
  static void PressClose();

  // Record for tests: one text per call ("ShowRewardedVideo", "LoadBanner(320x50,bottom)",
  // "Subscribe(InterstitialAdClosed)", ...), the events raised, and the start-up values.
  static std::vector<std::string> Calls();
  static std::vector<std::string> RaisedEvents();
  static int InitCount();
  static std::string LastAppKey();
  static std::string UserId();
  static std::vector<bool> PauseNotices();
  // Clears the record, the subscriptions and any advert in flight; settings back to default.
  static void ResetRecord();
};

}  // namespace vuz

#pragma once
// How the ad SDK stand-in behaves: availability at request, start, end and after a show,
// the reward and its placement, clicks, show failures, interstitial readiness, demand-only
// availability and the frames between events. Read from the "adSdk" object of the settings
// file; tests set it directly.
#include <string>

#include <nlohmann/json.hpp>

namespace vuz {

struct AdSdkSettings {
  bool rewardedAvailable = true;
  bool availableAtStart = true;
  bool availableAtEnd = true;
  bool availableAfterShow = true;
  bool rewardEvent = true;
  bool rewardAfterClose = false;  // the reward event comes after the close event
  std::string placementName = "DefaultRewardedVideo";
  std::string rewardName = "Coins";
  int rewardAmount = 1;
  bool click = false;
  bool showFailure = false;
  int failureCode = 509;
  std::string failureDescription = "no fill";
  bool interstitialReady = true;            // ready before any load
  bool interstitialLoads = true;            // a load ends ready (else a load failure)
  bool interstitialReadyAfterShow = false;  // the next one is ready at once
  bool interstitialShowFailure = false;
  bool interstitialClose = true;  // a shown interstitial raises its close event
  bool demandOnlyAvailable = false;
  bool demandOnlyInterstitialReady = false;
  int delayFrames = 1;  // between one event and the next (at least 1)
  int videoFrames = 1;  // between started and ended
  int closeFrames = 0;  // the close button shows this long before the advert closes by itself
                        // (0: delayFrames)

  // Unknown keys and values of the wrong type are logged and leave the defaults.
  static AdSdkSettings FromJson(const nlohmann::json& j);
};

}  // namespace vuz

#include "sdk/ads/ad_event.h"

namespace vuz {

// The switch has no default, so a compiler that checks enum switches can point out an enumerator
// without a case. The spelling ends up in the record kept for tests, so changing a text here
// changes what they compare against.
const char* AdEventName(AdEvent e) {
  switch (e) {
    case AdEvent::RewardedVideoAdOpened:
      return "RewardedVideoAdOpened";
    case AdEvent::RewardedVideoAdClosed:
      return "RewardedVideoAdClosed";
    case AdEvent::RewardedVideoAvailabilityChanged:
      return "RewardedVideoAvailabilityChanged";
    case AdEvent::RewardedVideoAdStarted:
      return "RewardedVideoAdStarted";
    case AdEvent::RewardedVideoAdEnded:
      return "RewardedVideoAdEnded";
    case AdEvent::RewardedVideoAdRewarded:
      return "RewardedVideoAdRewarded";
    case AdEvent::RewardedVideoAdShowFailed:
      return "RewardedVideoAdShowFailed";
    case AdEvent::RewardedVideoAdClicked:
      return "RewardedVideoAdClicked";
    case AdEvent::RewardedVideoAdOpenedDemandOnly:
      return "RewardedVideoAdOpenedDemandOnly";
    case AdEvent::RewardedVideoAdClosedDemandOnly:
      return "RewardedVideoAdClosedDemandOnly";
    case AdEvent::RewardedVideoAdLoadedDemandOnly:
      return "RewardedVideoAdLoadedDemandOnly";
    case AdEvent::RewardedVideoAdRewardedDemandOnly:
      return "RewardedVideoAdRewardedDemandOnly";
    case AdEvent::RewardedVideoAdShowFailedDemandOnly:
      return "RewardedVideoAdShowFailedDemandOnly";
    case AdEvent::RewardedVideoAdClickedDemandOnly:
      return "RewardedVideoAdClickedDemandOnly";
    case AdEvent::RewardedVideoAdLoadFailedDemandOnly:
      return "RewardedVideoAdLoadFailedDemandOnly";
    case AdEvent::InterstitialAdReady:
      return "InterstitialAdReady";
    case AdEvent::InterstitialAdLoadFailed:
      return "InterstitialAdLoadFailed";
    case AdEvent::InterstitialAdShowSucceeded:
      return "InterstitialAdShowSucceeded";
    case AdEvent::InterstitialAdShowFailed:
      return "InterstitialAdShowFailed";
    case AdEvent::InterstitialAdClicked:
      return "InterstitialAdClicked";
    case AdEvent::InterstitialAdOpened:
      return "InterstitialAdOpened";
    case AdEvent::InterstitialAdClosed:
      return "InterstitialAdClosed";
    case AdEvent::InterstitialAdReadyDemandOnly:
      return "InterstitialAdReadyDemandOnly";
    case AdEvent::InterstitialAdLoadFailedDemandOnly:
      return "InterstitialAdLoadFailedDemandOnly";
    case AdEvent::InterstitialAdShowFailedDemandOnly:
      return "InterstitialAdShowFailedDemandOnly";
    case AdEvent::InterstitialAdClickedDemandOnly:
      return "InterstitialAdClickedDemandOnly";
    case AdEvent::InterstitialAdOpenedDemandOnly:
      return "InterstitialAdOpenedDemandOnly";
    case AdEvent::InterstitialAdClosedDemandOnly:
      return "InterstitialAdClosedDemandOnly";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer. The result
  // is never null, which matters because callers build a std::string from it.
  return "?";
}

}  // namespace vuz

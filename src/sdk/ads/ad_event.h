/*
 * One argument struct serves every event, so a single handler type fits them all. An event fills
 * the fields that concern it and leaves the others at their defaults.
 */
#pragma once
// The events of the ad-mediation SDK stand-in and what each carries.
#include <string>

namespace vuz {

// A new enumerator also needs a case in AdEventName, or its name comes out as "?".
enum class AdEvent {
  // rewarded video
  RewardedVideoAdOpened,
  RewardedVideoAdClosed,
  RewardedVideoAvailabilityChanged,
  RewardedVideoAdStarted,
  RewardedVideoAdEnded,
  RewardedVideoAdRewarded,
  RewardedVideoAdShowFailed,
  RewardedVideoAdClicked,
  RewardedVideoAdOpenedDemandOnly,
  RewardedVideoAdClosedDemandOnly,
  RewardedVideoAdLoadedDemandOnly,
  RewardedVideoAdRewardedDemandOnly,
  RewardedVideoAdShowFailedDemandOnly,
  RewardedVideoAdClickedDemandOnly,
  RewardedVideoAdLoadFailedDemandOnly,
  // interstitial
  InterstitialAdReady,
  InterstitialAdLoadFailed,
  InterstitialAdShowSucceeded,
  InterstitialAdShowFailed,
  InterstitialAdClicked,
  InterstitialAdOpened,
  InterstitialAdClosed,
  InterstitialAdReadyDemandOnly,
  InterstitialAdLoadFailedDemandOnly,
  InterstitialAdShowFailedDemandOnly,
  InterstitialAdClickedDemandOnly,
  InterstitialAdOpenedDemandOnly,
  InterstitialAdClosedDemandOnly,
};

const char* AdEventName(AdEvent e);

struct AdPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

struct AdError {
  int code = 0;
  std::string description;
};

struct AdEventArgs {
  bool available = false;  // availability changed
  AdPlacement placement;   // rewarded, clicked
  AdError error;           // show and load failures
  std::string instanceId;  // demand-only events
};

enum class AdUnit { RewardedVideo, Interstitial, Banner };

}  // namespace vuz

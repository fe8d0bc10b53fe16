/*
 * Simulates an ad SDK from one shared State: calls are noted as text, and a show or load queues
 * steps that raise its events some frames later on the main thread. Sequence spaces the steps,
 * After counts the frames, and Raise notes an event and calls its handlers. A rewarded video parks
 * its last step in closeStep, which either PressClose or a timer runs. Configure and Subscribe
 * belong before the show they are meant for; ResetRecord drops the handlers and restores the
 * default settings.
 */
#include "sdk/ads/ad_sdk.h"

#include <map>
#include <mutex>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/platform/system_info.h"

namespace vuz {
namespace {

const char* UnitName(AdUnit u) {
  switch (u) {
    case AdUnit::RewardedVideo:
      return "REWARDED_VIDEO";
    case AdUnit::Interstitial:
      return "INTERSTITIAL";
    case AdUnit::Banner:
      return "BANNER";
  }
  return "?";
}

std::string UnitList(const std::vector<AdUnit>& units) {
  std::string out;
  for (AdUnit u : units) out += (out.empty() ? "" : ",") + std::string(UnitName(u));
  return out;
}

// The mutex guards calls, raised, inits, appKey, userId and pauses. The settings, handlers, flags,
// counters and card are used without it, so the calls that touch them belong on the main thread.
struct State {
  std::mutex mutex;  // the record; pause notices may come from any thread
  AdSdkSettings settings;
  std::vector<std::string> calls;
  std::vector<std::string> raised;
  std::multimap<AdEvent, AdSdk::Handler> handlers;
  int inits = 0;
  std::string appKey;
  std::string userId;
  std::string advertiserId;
  std::vector<bool> pauses;
  bool rewardedAvailable = true;
  bool interstitialReady = true;
  // Every reset and every new advert bumps this, so events still queued for an older one
  // are dropped.
  unsigned generation = 0;
  // Bumped by ShowRewardedVideo and ShowInterstitial; the later steps of a rewarded video stop
  // when it no longer matches theirs.
  unsigned showToken = 0;
  AdCard card;
  int64_t cardEndFrame = 0;
  std::function<void()> closeStep;  // the pending close, while the close button shows
};

State& S() {
  static State s;
  return s;
}

// Takes the lock itself, and std::mutex is not recursive, so callers must not hold it: Init
// records first and locks afterwards.
void Record(std::string call) {
  std::lock_guard lock(S().mutex);
  S().calls.push_back(std::move(call));
}

void Raise(AdEvent e, const AdEventArgs& args = {}) {
  {
    // The lock ends with this block, before the handlers run, because a handler may call back into
    // methods that lock, such as IsRewardedVideoAvailable.
    std::lock_guard lock(S().mutex);
    S().raised.push_back(AdEventName(e));
  }
  // Copied: a handler may subscribe more handlers.
  std::vector<AdSdk::Handler> targets;
  auto [from, to] = S().handlers.equal_range(e);
  for (auto it = from; it != to; ++it) targets.push_back(it->second);
  for (auto& h : targets) {
    // A handler's std::exception is logged here, so the handlers after it and the rest of the
    // sequence still run.
    try {
      h(args);
    } catch (const std::exception& ex) {
      engine::Log::Error(std::string("ad SDK: handler of ") + AdEventName(e) +
                         " failed: " + ex.what());
    }
  }
}

// Runs `step` `frames` frames from now through the main-thread queue (at least one).
void After(int frames, std::function<void()> step) {
  if (!engine::Engine::HasCurrent()) {
    engine::Log::Error("ad SDK: no running engine; event dropped");
    return;
  }
  unsigned generation = S().generation;
  // Counts down by posting a copy of itself: with 3 frames, the first two runs post again and the
  // third calls step.
  struct Tick {
    int left;
    unsigned generation;
    std::function<void()> step;
    void operator()() {
      if (generation != S().generation) return;
      if (--left > 0) {
        engine::Engine::Current().Queue().Post(*this);
        return;
      }
      step();
    }
  };
  engine::Engine::Current().Queue().Post(
      Tick{frames < 1 ? 1 : frames, generation, std::move(step)});
}

// Runs the steps one after the other, `delay` frames apart.
void Sequence(std::vector<std::function<void()>> steps, size_t at = 0) {
  if (at >= steps.size()) return;
  // Read afresh for each step, so a Configure during an advert changes the spacing of the steps
  // still to come.
  int delay = S().settings.delayFrames;
  After(delay, [steps = std::move(steps), at]() mutable {
    auto step = steps[at];
    step();
    // Queued only after the step has returned, so the delay counts from there; three steps 2
    // frames apart run at frames 2, 4 and 6.
    Sequence(std::move(steps), at + 1);
  });
}

void OpenCard(const char* kind, int frames) {
  S().card = AdCard{true, kind, 0, false};
  S().cardEndFrame = engine::Time::FrameCount() + frames;
}

// Drops the pending close too, so neither the button nor the timer can run it for a card that is
// gone.
void CloseCard() {
  S().card = AdCard{};
  S().closeStep = nullptr;
}

AdPlacement Placement() {
  const AdSdkSettings& s = S().settings;
  return AdPlacement{s.placementName, s.rewardName, s.rewardAmount};
}

}  // namespace

void AdSdk::Configure(const AdSdkSettings& settings) {
  S().settings = settings;
  // These two start from the settings but then change as adverts load and show, so they are kept
  // apart from them.
  S().rewardedAvailable = settings.rewardedAvailable;
  S().interstitialReady = settings.interstitialReady;
}

const AdSdkSettings& AdSdk::Settings() {
  return S().settings;
}

void AdSdk::SetClientSideCallbacks(bool on) {
  Record(std::string("SetClientSideCallbacks(") + (on ? "true" : "false") + ")");
}

void AdSdk::ShouldTrackNetworkState(bool on) {
  Record(std::string("ShouldTrackNetworkState(") + (on ? "true" : "false") + ")");
}

std::string AdSdk::GetAdvertiserId() {
  Record("GetAdvertiserId");
  if (S().advertiserId.empty()) S().advertiserId = engine::SystemInfo::NewGuid();
  return S().advertiserId;
}

void AdSdk::ValidateIntegration() {
  Record("ValidateIntegration");
  engine::Log::Info("ad SDK: integration checked (stand-in)");
}

std::string AdSdk::EngineVersion() {
  Record("EngineVersion");
  return "vuzozez-engine 1.0";
}

void AdSdk::Init(const std::string& appKey, const std::vector<AdUnit>& units) {
  Record("Init(" + UnitList(units) + ")");
  {
    std::lock_guard lock(S().mutex);
    ++S().inits;
    S().appKey = appKey;
  }
  engine::Log::Info("ad SDK started");
}

void AdSdk::InitDemandOnly(const std::string& appKey, const std::vector<AdUnit>& units) {
  Record("InitDemandOnly(" + UnitList(units) + ")");
  std::lock_guard lock(S().mutex);
  S().appKey = appKey;
}

// Adds a handler and replaces none: one subscribed twice is called twice, until ResetRecord
// removes them all.
void AdSdk::Subscribe(AdEvent event, Handler handler) {
  Record(std::string("Subscribe(") + AdEventName(event) + ")");
  S().handlers.emplace(event, std::move(handler));
}

void AdSdk::SetUserId(const std::string& id) {
  Record("SetUserId");
  std::lock_guard lock(S().mutex);
  S().userId = id;
}

void AdSdk::OnApplicationPause(bool isPaused) {
  std::lock_guard lock(S().mutex);
  S().pauses.push_back(isPaused);
}

bool AdSdk::IsRewardedVideoAvailable() {
  Record("IsRewardedVideoAvailable");
  return S().rewardedAvailable;
}

// With delayFrames 2, videoFrames 60 and closeFrames 0, counted in frames from the call: the card
// opens at 2, the video starts at 4 and ends at 64, the reward comes at 66, the close button at 68
// and, unpressed, the close runs at 70. With rewardAfterClose the reward moves behind the closed
// event and the button comes at 66.
void AdSdk::ShowRewardedVideo() {
  Record("ShowRewardedVideo");
  const AdSdkSettings s = S().settings;
  unsigned token = ++S().showToken;
  if (s.showFailure) {
    Sequence({[s] {
      Raise(AdEvent::RewardedVideoAdShowFailed,
            AdEventArgs{false, {}, AdError{s.failureCode, s.failureDescription}, {}});
    }});
    return;
  }
  auto close = [s] {
    CloseCard();
    Raise(AdEvent::RewardedVideoAdClosed);
    if (s.rewardAfterClose && s.rewardEvent)
      Raise(AdEvent::RewardedVideoAdRewarded, AdEventArgs{false, Placement(), {}, {}});
    // Set before the event, so a handler that asks for availability gets the same answer as its
    // argument.
    S().rewardedAvailable = s.availableAfterShow;
    Raise(AdEvent::RewardedVideoAvailabilityChanged, AdEventArgs{s.availableAfterShow, {}, {}, {}});
  };
  Sequence(
      {[s] {
         // The video starts delayFrames after the opening; adding them brings the countdown to 0
         // as it ends: 2 + 62 = 64.
         OpenCard("rewarded", s.videoFrames + s.delayFrames);
         Raise(AdEvent::RewardedVideoAdOpened);
       },
       [s, token, close] {
         S().rewardedAvailable = s.availableAtStart;
         Raise(AdEvent::RewardedVideoAdStarted);
         if (s.click)
           Raise(AdEvent::RewardedVideoAdClicked, AdEventArgs{false, Placement(), {}, {}});
         After(s.videoFrames, [s, token, close] {
           if (token != S().showToken) return;
           S().rewardedAvailable = s.availableAtEnd;
           Raise(AdEvent::RewardedVideoAdEnded);
           std::vector<std::function<void()>> rest;
           if (s.rewardEvent && !s.rewardAfterClose)
             rest.push_back([] {
               Raise(AdEvent::RewardedVideoAdRewarded, AdEventArgs{false, Placement(), {}, {}});
             });
           rest.push_back([s, token, close] {
             if (S().card.showing) S().card.closeVisible = true;
             S().closeStep = close;
             engine::Log::Info("ad SDK: the close button shows");
             After(s.closeFrames > 0 ? s.closeFrames : s.delayFrames, [token] {
               // Both tests are needed: the token rules out a newer advert, and closeStep is empty
               // once the player has pressed close.
               if (token == S().showToken && S().closeStep) {
                 // Moved out before the call, because the step runs CloseCard, which clears
                 // closeStep and would destroy the function while it runs.
                 auto step = std::move(S().closeStep);
                 step();
               }
             });
           });
           Sequence(std::move(rest));
         });
       }});
}

bool AdSdk::IsDemandOnlyRewardedVideoAvailable(const std::string& instanceId) {
  Record("IsDemandOnlyRewardedVideoAvailable(" + instanceId + ")");
  return S().settings.demandOnlyAvailable;
}

// Demand-only shows raise their events alone: no card opens and no availability flag changes.
void AdSdk::ShowDemandOnlyRewardedVideo(const std::string& instanceId) {
  Record("ShowDemandOnlyRewardedVideo(" + instanceId + ")");
  AdEventArgs args{false, {}, {}, instanceId};
  Sequence({[args] { Raise(AdEvent::RewardedVideoAdOpenedDemandOnly, args); },
            [args] { Raise(AdEvent::RewardedVideoAdRewardedDemandOnly, args); },
            [args] { Raise(AdEvent::RewardedVideoAdClosedDemandOnly, args); }});
}

void AdSdk::LoadInterstitial() {
  Record("LoadInterstitial");
  const AdSdkSettings s = S().settings;
  Sequence({[s] {
    if (s.interstitialLoads) {
      S().interstitialReady = true;
      Raise(AdEvent::InterstitialAdReady);
    } else {
      Raise(AdEvent::InterstitialAdLoadFailed,
            AdEventArgs{false, {}, AdError{s.failureCode, s.failureDescription}, {}});
    }
  }});
}

bool AdSdk::IsInterstitialReady() {
  Record("IsInterstitialReady");
  return S().interstitialReady;
}

void AdSdk::ShowInterstitial() {
  Record("ShowInterstitial");
  const AdSdkSettings s = S().settings;
  // Changes at the call itself, before any event and even when the show then fails.
  S().interstitialReady = s.interstitialReadyAfterShow;
  ++S().showToken;
  if (s.interstitialShowFailure) {
    Sequence({[s] {
      Raise(AdEvent::InterstitialAdShowFailed,
            AdEventArgs{false, {}, AdError{s.failureCode, s.failureDescription}, {}});
    }});
    return;
  }
  std::vector<std::function<void()>> steps = {[s] {
                                                OpenCard("interstitial", s.videoFrames);
                                                S().card.closeVisible = true;
                                                Raise(AdEvent::InterstitialAdOpened);
                                              },
                                              [] { Raise(AdEvent::InterstitialAdShowSucceeded); }};
  // Each optional step takes a slot of its own: with delayFrames 2 the close comes at frame 8 with
  // a click and at 6 without.
  if (s.click) steps.push_back([] { Raise(AdEvent::InterstitialAdClicked); });
  if (s.interstitialClose)
    steps.push_back([] {
      CloseCard();
      Raise(AdEvent::InterstitialAdClosed);
    });
  Sequence(std::move(steps));
}

void AdSdk::LoadDemandOnlyInterstitial(const std::string& instanceId) {
  Record("LoadDemandOnlyInterstitial(" + instanceId + ")");
  AdEventArgs args{false, {}, {}, instanceId};
  bool ready = S().settings.demandOnlyInterstitialReady;
  Sequence({[args, ready] {
    if (ready)
      Raise(AdEvent::InterstitialAdReadyDemandOnly, args);
    else
      Raise(AdEvent::InterstitialAdLoadFailedDemandOnly,
            AdEventArgs{false, {}, AdError{509, "no fill"}, args.instanceId});
  }});
}

bool AdSdk::IsDemandOnlyInterstitialReady(const std::string& instanceId) {
  Record("IsDemandOnlyInterstitialReady(" + instanceId + ")");
  return S().settings.demandOnlyInterstitialReady;
}

void AdSdk::ShowDemandOnlyInterstitial(const std::string& instanceId) {
  Record("ShowDemandOnlyInterstitial(" + instanceId + ")");
  AdEventArgs args{false, {}, {}, instanceId};
  Sequence({[args] { Raise(AdEvent::InterstitialAdOpenedDemandOnly, args); },
            [args] { Raise(AdEvent::InterstitialAdClosedDemandOnly, args); }});
}

// Banner calls are only recorded; no event follows and no card shows.
void AdSdk::LoadBanner(int width, int height, const std::string& position) {
  Record("LoadBanner(" + std::to_string(width) + "x" + std::to_string(height) + "," + position +
         ")");
}

void AdSdk::DisplayBanner() {
  Record("DisplayBanner");
}

void AdSdk::HideBanner() {
  Record("HideBanner");
}

void AdSdk::DestroyBanner() {
  Record("DestroyBanner");
}

AdCard AdSdk::Card() {
  AdCard card = S().card;
  if (card.showing && engine::Engine::HasCurrent()) {
    // Frames are turned into seconds at 60 a second: 90 left give 1.5. Past the end it stays 0.
    int64_t left = S().cardEndFrame - engine::Time::FrameCount();
    card.secondsLeft = left > 0 ? double(left) / 60 : 0;
  }
  return card;
}

void AdSdk::PressClose() {
  // A press queued from the card may arrive after the timed close; nothing is pending then.
  if (!S().card.closeVisible || !S().closeStep) return;
  auto step = std::move(S().closeStep);
  // A moved-from std::function has an unspecified value; emptying it makes a second press during
  // the step do nothing.
  S().closeStep = nullptr;
  step();
}

std::vector<std::string> AdSdk::Calls() {
  std::lock_guard lock(S().mutex);
  return S().calls;
}

std::vector<std::string> AdSdk::RaisedEvents() {
  std::lock_guard lock(S().mutex);
  return S().raised;
}

int AdSdk::InitCount() {
  std::lock_guard lock(S().mutex);
  return S().inits;
}

std::string AdSdk::LastAppKey() {
  std::lock_guard lock(S().mutex);
  return S().appKey;
}

std::string AdSdk::UserId() {
  std::lock_guard lock(S().mutex);
  return S().userId;
}

std::vector<bool> AdSdk::PauseNotices() {
  std::lock_guard lock(S().mutex);
  return S().pauses;
}

void AdSdk::ResetRecord() {
  {
    std::lock_guard lock(S().mutex);
    S().calls.clear();
    S().raised.clear();
    S().inits = 0;
    S().appKey.clear();
    S().userId.clear();
    S().pauses.clear();
  }
  S().handlers.clear();
  // Steps already queued see another generation and drop out, so their events do not land in the
  // cleared record.
  ++S().generation;
  CloseCard();
  Configure(AdSdkSettings{});
}

}  // namespace vuz

/*
 * Runs adverts for the scripts: a show request goes to the ad SDK, and the SDK's events,
 * subscribed in Start, come back through Handle to finish it. One pending script handle per kind
 * of advert waits in rewardedCallback or interstitialCallback; whichever event ends the advert
 * first takes it out and calls it, so later events find none. The state handle, the music and the
 * analytics records are driven along the way. Script code may destroy the manager in the middle of
 * a step, so methods that go on after a callback hold a WeakRef to themselves and test it first.
 */
#include "ads/rewarded_video_mgr.h"

#include "analytics/my_game_analytics_mgr.h"
#include "app/app_facade.h"
#include "audio/sound_manager.h"
#include "delivery/local_date_time.h"
#include "engine/core/component_registry.h"
#include "engine/log/log.h"
#include "scripting/guarded_call.h"
#include "sdk/ads/ad_sdk.h"

namespace vuz {
namespace {

const char* TrueFalse(bool b) {
  return b ? "True" : "False";
}

// Moves the handle out of its field, so a request made inside the call keeps its own.
lua::LuaFunction Take(lua::LuaFunction& field) {
  lua::LuaFunction f = std::move(field);
  // A moved-from handle is not certain to be empty, so the field is cleared outright; the tests on
  // it elsewhere then read "nothing pending".
  field = {};
  return f;
}

}  // namespace

void RewardedVideoMgr::Awake() {
  instance = this;
}

void RewardedVideoMgr::Start() {
  // A repeated Start must not subscribe the handlers again, or one SDK event could run its handler
  // twice.
  if (subscribed_) return;
  subscribed_ = true;
  using M = RewardedVideoMgr;
  Handle(AdEvent::RewardedVideoAdOpened, &M::RewardedVideoAdOpenedEvent);
  Handle(AdEvent::RewardedVideoAdClosed, &M::RewardedVideoAdClosedEvent);
  Handle(AdEvent::RewardedVideoAvailabilityChanged, &M::RewardedVideoAvailabilityChangedEvent);
  Handle(AdEvent::RewardedVideoAdStarted, &M::RewardedVideoAdStartedEvent);
  Handle(AdEvent::RewardedVideoAdEnded, &M::RewardedVideoAdEndedEvent);
  Handle(AdEvent::RewardedVideoAdRewarded, &M::RewardedVideoAdRewardedEvent);
  Handle(AdEvent::RewardedVideoAdShowFailed, &M::RewardedVideoAdShowFailedEvent);
  Handle(AdEvent::RewardedVideoAdClicked, &M::RewardedVideoAdClickedEvent);
  // Demand-only events share handlers that just log: they call no script handle, resume no music
  // and send no record.
  Handle(AdEvent::RewardedVideoAdOpenedDemandOnly, &M::DemandOnlyEvent);
  Handle(AdEvent::RewardedVideoAdClosedDemandOnly, &M::DemandOnlyEvent);
  Handle(AdEvent::RewardedVideoAdLoadedDemandOnly, &M::DemandOnlyEvent);
  Handle(AdEvent::RewardedVideoAdRewardedDemandOnly, &M::DemandOnlyEvent);
  Handle(AdEvent::RewardedVideoAdShowFailedDemandOnly, &M::DemandOnlyFailedEvent);
  Handle(AdEvent::RewardedVideoAdClickedDemandOnly, &M::DemandOnlyEvent);
  Handle(AdEvent::RewardedVideoAdLoadFailedDemandOnly, &M::DemandOnlyFailedEvent);
  // Subscribed here as well: otherwise no interstitial ever reports its end.
  OnInitInterstitialAd();
}

// Of these events, only the plain show-failed and closed ones settle a script's request. It has no
// guard of its own and relies on Start's flag to run once.
void RewardedVideoMgr::OnInitInterstitialAd() {
  using M = RewardedVideoMgr;
  Handle(AdEvent::InterstitialAdReady, &M::InterstitialLogEvent);
  Handle(AdEvent::InterstitialAdLoadFailed, &M::InterstitialLogEvent);
  Handle(AdEvent::InterstitialAdShowSucceeded, &M::InterstitialLogEvent);
  Handle(AdEvent::InterstitialAdShowFailed, &M::InterstitialAdShowFailedEvent);
  Handle(AdEvent::InterstitialAdClicked, &M::InterstitialLogEvent);
  Handle(AdEvent::InterstitialAdOpened, &M::InterstitialLogEvent);
  Handle(AdEvent::InterstitialAdClosed, &M::InterstitialAdClosedEvent);
  Handle(AdEvent::InterstitialAdReadyDemandOnly, &M::InterstitialLogEvent);
  Handle(AdEvent::InterstitialAdLoadFailedDemandOnly, &M::InterstitialLogEvent);
  Handle(AdEvent::InterstitialAdShowFailedDemandOnly, &M::InterstitialLogEvent);
  Handle(AdEvent::InterstitialAdClickedDemandOnly, &M::InterstitialLogEvent);
  Handle(AdEvent::InterstitialAdOpenedDemandOnly, &M::InterstitialLogEvent);
  Handle(AdEvent::InterstitialAdClosedDemandOnly, &M::InterstitialLogEvent);
}

void RewardedVideoMgr::Handle(AdEvent event,
                              void (RewardedVideoMgr::*handler)(const AdEventArgs&)) {
  // The subscription holds a weak reference because it can outlive the component; once the manager
  // is destroyed, its events fall through without effect. The guard carries the event's name, so a
  // failure in a handler is tied to the event that caused it.
  engine::WeakRef<RewardedVideoMgr> self(this);
  AdSdk::Subscribe(event, [self, handler, event](const AdEventArgs& args) {
    RewardedVideoMgr* m = self.Get();
    if (!m) return;
    GuardedCall(AdEventName(event), [&] { (m->*handler)(args); });
  });
}

void RewardedVideoMgr::SetLuaCallback(lua::LuaFunction handle) {
  LuaStateCallback = std::move(handle);
}

bool RewardedVideoMgr::IsCanLookRewardedVideo() {
  return AdSdk::IsRewardedVideoAvailable();
}

// Either stores the handle for the closing events or, with no video available, answers false at
// once. The "imp" record goes out before the availability test, so it counts requests and not
// videos shown.
void RewardedVideoMgr::ShowRewardedVideo(lua::LuaFunction handle) {
  engine::WeakRef<RewardedVideoMgr> self(this);
  engine::Log::Info("ShowRewardedVideo");
  engine::Log::Info(std::string("rewarded video available: ") +
                    TrueFalse(AdSdk::IsRewardedVideoAvailable()));
  DotAd("imp");
  // Must run before rewardedCallback is replaced below: PauseBacksound reads the old handle to
  // tell whether an earlier request is still pending.
  PauseBacksound(true);
  // Cleared for each request, so a reward earned in an earlier video cannot be paid out for this
  // one.
  IsAdRewarded = false;
  if (AdSdk::IsRewardedVideoAvailable()) {
    AdSdk::ShowRewardedVideo();
    rewardedCallback = std::move(handle);
    StateUpdate(true);
  } else {
    engine::Log::Info("no rewarded video available");
    if (handle) {
      GuardedCall("ShowRewardedVideo callback", [&] { handle.Invoke(false); });
      handle.Dispose();
      // The handle may have destroyed this manager; the music and state calls below use its
      // members.
      if (!self) return;
      PauseBacksound(false);
      StateUpdate(false);
    }
  }
  if (self) ShowDemandOnlyRewardedVideo();
}

// Runs after the ordinary attempt whichever way that went, and has no script handle of its own.
// The instance id is a static read at call time, so an id assigned by a script applies from the
// next call.
void RewardedVideoMgr::ShowDemandOnlyRewardedVideo() {
  engine::Log::Info("demand-only rewarded video for instance " + REWARDED_INSTANCE_ID);
  if (AdSdk::IsDemandOnlyRewardedVideoAvailable(REWARDED_INSTANCE_ID))
    AdSdk::ShowDemandOnlyRewardedVideo(REWARDED_INSTANCE_ID);
  else
    engine::Log::Info("no demand-only rewarded video available");
}

void RewardedVideoMgr::SetUserId(const std::string& id) {
  AdSdk::SetUserId(id);
}

void RewardedVideoMgr::StateUpdate(bool isPlaying) {
  if (!LuaStateCallback) return;
  lua::LuaFunction state = LuaStateCallback;  // a copy: the script may replace the field
  GuardedCall("RewardedVideoMgr state callback", [&] { state.Invoke(isPlaying); });
}

// Reports the state first, then the reward, with a liveness test after each script call. The
// handle leaves its field before it is invoked, so a script that asks for another video from
// inside it does not lose the new handle. Without a pending handle only the state is reported and
// no "play_close" is sent.
void RewardedVideoMgr::ExcRewardCallback(bool isPlaying, bool isReward) {
  engine::WeakRef<RewardedVideoMgr> self(this);
  StateUpdate(isPlaying);
  if (!self || !rewardedCallback) return;
  lua::LuaFunction reward = Take(rewardedCallback);
  GuardedCall("RewardedVideoMgr reward callback", [&] { reward.Invoke(isReward); });
  if (self) DotAd("play_close");
}

// An ordered object keeps the keys in the order they are inserted here. For "imp" the record is
// event "imp", the current Unix seconds, pos_id 1 and source "mediator".
nlohmann::ordered_json RewardedVideoMgr::AdRecord(const std::string& eventType) {
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  record["event"] = eventType;
  record["time"] = LocalDateTime::Now().UnixSeconds();
  record["pos_id"] = kPositionId;
  record["source"] = kProviderName;
  return record;
}

void RewardedVideoMgr::DotAd(const std::string& eventType) {
  engine::Log::Info("ad event " + eventType);
  // A failing report (a bad key set by a script) must not stop the advert's steps.
  GuardedCall("DotAd",
              [&] { MyGameAnalyticsMgr::GetInstance()->Dot(kAdEventType, AdRecord(eventType)); });
}

void RewardedVideoMgr::PauseBacksound(bool isPause) {
  GuardedCall("RewardedVideoMgr.PauseBacksound", [&] {
    SoundManager* sound = AppFacade::Instance().GetManager<SoundManager>("SoundManager");
    if (!sound) {
      engine::Log::Warning("RewardedVideoMgr: no \"SoundManager\"; music left as it is");
      return;
    }
    // Only music this manager paused is resumed: a track the player switched off stays off.
    engine::AudioSource* music = sound->Audio();
    // Example: music plays and a video is requested, so the flag becomes true. A second request
    // finds the music silent, but the flag is set and a handle is pending, so it stays true and
    // the close still resumes the track. With no handle pending, silent music makes it false.
    if (isPause) {
      // A second request while one is pending keeps what the first one paused.
      pausedMusic_ = (music && music->IsPlaying()) || (pausedMusic_ && rewardedCallback);
      sound->PauseBacksound();
    } else if (pausedMusic_) {
      // Cleared first, so a second resume, such as a close after a failed show, does nothing.
      pausedMusic_ = false;
      sound->UnPauseBacksound();
    }
  });
}

// Settles the request as unrewarded if the SDK has no video available at this moment. That uses up
// the handle, so a later close skips its reward branch and only resumes the music and reports the
// state.
void RewardedVideoMgr::EarlyFinishIfNoVideo(const char* event) {
  bool available = AdSdk::IsRewardedVideoAvailable();
  engine::Log::Info(std::string(event) + ": rewarded video available: " + TrueFalse(available));
  if (!available) ExcRewardCallback(false, false);
}

void RewardedVideoMgr::RewardedVideoAdOpenedEvent(const AdEventArgs&) {
  engine::Log::Info("RewardedVideoAdOpenedEvent");
}

void RewardedVideoMgr::RewardedVideoAvailabilityChangedEvent(const AdEventArgs& a) {
  engine::Log::Info(std::string("RewardedVideoAvailabilityChangedEvent: ") +
                    TrueFalse(a.available));
}

void RewardedVideoMgr::RewardedVideoAdStartedEvent(const AdEventArgs&) {
  EarlyFinishIfNoVideo("RewardedVideoAdStartedEvent");
}

void RewardedVideoMgr::RewardedVideoAdEndedEvent(const AdEventArgs&) {
  engine::WeakRef<RewardedVideoMgr> self(this);
  EarlyFinishIfNoVideo("RewardedVideoAdEndedEvent");
  if (self) DotAd("play_done");
}

void RewardedVideoMgr::RewardedVideoAdRewardedEvent(const AdEventArgs& a) {
  engine::Log::Info("RewardedVideoAdRewardedEvent: " + std::to_string(a.placement.rewardAmount) +
                    " " + a.placement.rewardName);
  // Only noted here; the handle is called at the close, so this event has to arrive before the
  // closed one for the script to get true.
  IsAdRewarded = true;
}

void RewardedVideoMgr::RewardedVideoAdClickedEvent(const AdEventArgs& a) {
  engine::Log::Info("RewardedVideoAdClickedEvent: " + a.placement.rewardName);
  DotAd("play_click");
}

// With a handle pending, two records are sent: "play_close" from ExcRewardCallback, then
// "play_fail". ExcRewardCallback leaves the music alone, so it is resumed here.
void RewardedVideoMgr::RewardedVideoAdShowFailedEvent(const AdEventArgs& a) {
  engine::WeakRef<RewardedVideoMgr> self(this);
  ExcRewardCallback(false, false);
  if (!self) return;
  PauseBacksound(false);
  engine::Log::Info("RewardedVideoAdShowFailedEvent: code " + std::to_string(a.error.code) + ", " +
                    a.error.description);
  DotAd("play_fail");
}

// Here the reward handle runs before the state handle, the reverse of ExcRewardCallback. If a
// failure or early finish already took the handle, the reward and "play_close" are skipped, but
// music and state are still restored.
void RewardedVideoMgr::RewardedVideoAdClosedEvent(const AdEventArgs&) {
  engine::WeakRef<RewardedVideoMgr> self(this);
  engine::Log::Info("RewardedVideoAdClosedEvent");
  if (rewardedCallback) {
    lua::LuaFunction reward = Take(rewardedCallback);
    GuardedCall("RewardedVideoMgr reward callback", [&] { reward.Invoke(IsAdRewarded); });
    if (!self) return;
    DotAd("play_close");
  }
  // The music the show paused plays again once the advert is gone.
  PauseBacksound(false);
  StateUpdate(false);
}

void RewardedVideoMgr::DemandOnlyEvent(const AdEventArgs& a) {
  engine::Log::Info("demand-only rewarded video event, instance " + a.instanceId);
}

void RewardedVideoMgr::DemandOnlyFailedEvent(const AdEventArgs& a) {
  engine::Log::Info("demand-only rewarded video failed, instance " + a.instanceId + ", code " +
                    std::to_string(a.error.code) + ", " + a.error.description);
}

// Banners are plain commands; the SDK keeps their state.
void RewardedVideoMgr::LoadBanner() {
  AdSdk::LoadBanner(kBannerWidth, kBannerHeight, kBannerPosition);
}
void RewardedVideoMgr::ShowBanner() {
  AdSdk::DisplayBanner();
}
void RewardedVideoMgr::HideBanner() {
  AdSdk::HideBanner();
}
void RewardedVideoMgr::DestroyBanner() {
  AdSdk::DestroyBanner();
}

void RewardedVideoMgr::LoadInterstitial() {
  engine::Log::Info("LoadInterstitial");
  AdSdk::LoadInterstitial();
}

void RewardedVideoMgr::ShowInterstitial(lua::LuaFunction handle) {
  engine::WeakRef<RewardedVideoMgr> self(this);
  engine::Log::Info("ShowInterstitial");
  // Stored before the readiness test, so the refusal below and the later SDK events all take the
  // handle from the same field.
  interstitialCallback = std::move(handle);
  if (AdSdk::IsInterstitialReady()) {
    AdSdk::ShowInterstitial();
    StateUpdate(true);
    return;
  }
  engine::Log::Info("no interstitial ready");
  if (interstitialCallback) {
    lua::LuaFunction pending = Take(interstitialCallback);
    GuardedCall("ShowInterstitial callback", [&] { pending.Invoke(false); });
    pending.Dispose();
    if (!self) return;
    // Asks for a fresh interstitial, so that a later request may find one ready.
    LoadInterstitial();
  }
  StateUpdate(false);
}

void RewardedVideoMgr::InterstitialAdShowFailedEvent(const AdEventArgs& a) {
  engine::WeakRef<RewardedVideoMgr> self(this);
  engine::Log::Info("InterstitialAdShowFailedEvent: code " + std::to_string(a.error.code) + ", " +
                    a.error.description);
  // Without this the script would wait for the end of an interstitial that never came.
  if (interstitialCallback) {
    lua::LuaFunction pending = Take(interstitialCallback);
    GuardedCall("ShowInterstitial callback", [&] { pending.Invoke(false); });
    pending.Dispose();
    if (!self) return;
    LoadInterstitial();
  }
  StateUpdate(false);
}

// The success counterpart of the show-failed handler: the script gets true, and the next
// interstitial is loaded once the handle has returned and the manager is still alive.
void RewardedVideoMgr::InterstitialAdClosedEvent(const AdEventArgs&) {
  engine::WeakRef<RewardedVideoMgr> self(this);
  if (interstitialCallback) {
    lua::LuaFunction pending = Take(interstitialCallback);
    GuardedCall("ShowInterstitial callback", [&] { pending.Invoke(true); });
    if (!self) return;
    LoadInterstitial();
  }
  StateUpdate(false);
  if (self) engine::Log::Info("InterstitialAdClosedEvent");
}

// Adds only the parts the event carries: instance "0", code 7 and "no fill" give "interstitial
// event, instance 0, code 7, no fill". The code is printed only along with a description.
void RewardedVideoMgr::InterstitialLogEvent(const AdEventArgs& a) {
  engine::Log::Info("interstitial event" +
                    (a.instanceId.empty() ? "" : ", instance " + a.instanceId) +
                    (a.error.description.empty()
                         ? ""
                         : ", code " + std::to_string(a.error.code) + ", " + a.error.description));
}

void RewardedVideoMgr::LoadDemandOnlyInterstitial() {
  engine::Log::Info("LoadDemandOnlyInterstitial");
  AdSdk::LoadDemandOnlyInterstitial(INTERSTITIAL_INSTANCE_ID);
}

// Leaves interstitialCallback and the playing state untouched; the outcome shows up only in the
// log.
void RewardedVideoMgr::ShowDemandOnlyInterstitial() {
  engine::Log::Info("ShowDemandOnlyInterstitial");
  if (AdSdk::IsDemandOnlyInterstitialReady(INTERSTITIAL_INSTANCE_ID))
    AdSdk::ShowDemandOnlyInterstitial(INTERSTITIAL_INSTANCE_ID);
  else
    engine::Log::Info("no demand-only interstitial ready");
}

// Registers isAdPlaying alone, under its text name; the script handles and the other flags stay
// out of the component's registered fields.
VUZ_REGISTER_COMPONENT(RewardedVideoMgr, engine::Component) {
  c.Field("isAdPlaying", &RewardedVideoMgr::isAdPlaying);
}

}  // namespace vuz

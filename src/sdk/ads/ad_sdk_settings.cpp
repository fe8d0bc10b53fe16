/*
 * Turns a JSON object into AdSdkSettings through a table that maps each key to a typed setter.
 * FromJson starts from the struct's defaults, looks up every key of the input, lets the reader
 * found there check and store the value, and finally brings the frame counts up to their minimums.
 * A bad entry costs only itself; the others still apply.
 */
#include "sdk/ads/ad_sdk_settings.h"

#include <functional>
#include <map>

#include "engine/log/log.h"

namespace vuz {
namespace {

using Reader = std::function<bool(AdSdkSettings&, const nlohmann::json&)>;

// The member pointer fixes T, and T picks the JSON type accepted. The check comes before the
// write, so a refused value leaves the field untouched.
template <class T>
Reader Read(T AdSdkSettings::*member) {
  return [member](AdSdkSettings& s, const nlohmann::json& v) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!v.is_boolean()) return false;
    } else if constexpr (std::is_same_v<T, int>) {
      // No rounding or parsing: 2 is accepted, 2.0 and "2" are refused.
      if (!v.is_number_integer()) return false;
    } else {
      // Every T other than bool and int lands here, so a field of a new type, such as float, needs
      // its own branch.
      if (!v.is_string()) return false;
    }
    s.*member = v.get<T>();
    return true;
  };
}

// Built once, on the first call. A settings field without an entry here can't be set from JSON:
// its key is reported as unknown.
const std::map<std::string, Reader>& Readers() {
  static const std::map<std::string, Reader> readers = {
      {"rewardedAvailable", Read(&AdSdkSettings::rewardedAvailable)},
      {"availableAtStart", Read(&AdSdkSettings::availableAtStart)},
      {"availableAtEnd", Read(&AdSdkSettings::availableAtEnd)},
      {"availableAfterShow", Read(&AdSdkSettings::availableAfterShow)},
      {"rewardEvent", Read(&AdSdkSettings::rewardEvent)},
      {"rewardAfterClose", Read(&AdSdkSettings::rewardAfterClose)},
      {"placementName", Read(&AdSdkSettings::placementName)},
      {"rewardName", Read(&AdSdkSettings::rewardName)},
      {"rewardAmount", Read(&AdSdkSettings::rewardAmount)},
      {"click", Read(&AdSdkSettings::click)},
      {"showFailure", Read(&AdSdkSettings::showFailure)},
      {"failureCode", Read(&AdSdkSettings::failureCode)},
      {"failureDescription", Read(&AdSdkSettings::failureDescription)},
      {"interstitialReady", Read(&AdSdkSettings::interstitialReady)},
      {"interstitialLoads", Read(&AdSdkSettings::interstitialLoads)},
      {"interstitialReadyAfterShow", Read(&AdSdkSettings::interstitialReadyAfterShow)},
      {"interstitialShowFailure", Read(&AdSdkSettings::interstitialShowFailure)},
      {"interstitialClose", Read(&AdSdkSettings::interstitialClose)},
      {"demandOnlyAvailable", Read(&AdSdkSettings::demandOnlyAvailable)},
      {"demandOnlyInterstitialReady", Read(&AdSdkSettings::demandOnlyInterstitialReady)},
      {"delayFrames", Read(&AdSdkSettings::delayFrames)},
      {"videoFrames", Read(&AdSdkSettings::videoFrames)},
      {"closeFrames", Read(&AdSdkSettings::closeFrames)},
  };
  return readers;
}

}  // namespace

AdSdkSettings AdSdkSettings::FromJson(const nlohmann::json& j) {
  AdSdkSettings s;
  if (!j.is_object()) {
    engine::Log::Warning("adSdk settings: expected an object; using the defaults");
    return s;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    auto reader = Readers().find(it.key());
    if (reader == Readers().end())
      engine::Log::Warning("adSdk settings: unknown key \"" + it.key() + "\"");
    else if (!reader->second(s, it.value()))
      engine::Log::Warning("adSdk settings: \"" + it.key() + "\" has the wrong type; default kept");
  }
  // Done after the loop, so the limits hold whatever the key order: a delayFrames of -3 becomes 1.
  // A closeFrames of 0 stays, as it has its own meaning.
  if (s.delayFrames < 1) s.delayFrames = 1;
  if (s.videoFrames < 1) s.videoFrames = 1;
  if (s.closeFrames < 0) s.closeFrames = 0;
  return s;
}

}  // namespace vuz

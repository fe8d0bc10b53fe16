/*
 * Reads the JSON settings, checks them and puts one set in force for the process. Load turns a
 * file into text for Parse, which throws at the first rule broken, so the object it returns has
 * passed them all. Install then moves that object into a single slot and passes it to the classes
 * that keep their own copies, which is why a change has to go through Install to reach them.
 * Current and the lookups read from the stored object.
 */
#include "app/app_settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "analytics/my_game_analytics_mgr.h"
#include "app/app_const.h"
#include "app/main.h"
#include "engine/core/json_text.h"
#include "engine/log/log.h"
#include "engine/loop/stall_detector.h"
#include "lua/sandbox.h"
#include "sdk/ads/ad_sdk.h"

namespace vuz {
namespace {

// Null until the first Install. As a function-local static it is made on first call, independent
// of the initialization order of other files.
std::unique_ptr<AppSettings>& Slot() {
  static std::unique_ptr<AppSettings> current;
  return current;
}

std::string LineAndColumn(std::string_view text, size_t offset) {
  size_t end = std::min(offset, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Names only the kind, so a message built from it does not show the value. After the other tests a
// string is the one kind that JSON text can still hold.
const char* JsonKind(const nlohmann::json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "a boolean";
  if (j.is_number()) return "a number";
  if (j.is_array()) return "an array";
  if (j.is_object()) return "an object";
  return "a text";
}

struct Suffix {
  const char* key;
  const char* suffix;
};
constexpr Suffix kSuffixes[] = {{AppSettings::kWebUrl, "/StreamingAssets/"},
                                {AppSettings::kVersionUrl, "/version/info?"}};

// The size test must come first: the subtraction is unsigned and would wrap for a string shorter
// than the suffix, making compare throw.
bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// Parse checks the keys in this order, so it decides which of several bad keys is reported.
const std::vector<std::string>& AppSettings::RequiredKeys() {
  static const std::vector<std::string> keys = {kAppKeyIos,  kAppKeyAndroid, kWebUrl,
                                                kVersionUrl, kVersionApiKey, kVersionClientId,
                                                kVersionTime};
  return keys;
}

AppSettings AppSettings::Parse(std::string_view text, const std::string& fileName) {
  engine::JsonTextError bad;
  std::optional<nlohmann::json> parsed = engine::ParseJsonText(text, &bad);
  if (!parsed) throw AppSettingsError(fileName, LineAndColumn(text, bad.offset), bad.reason);
  nlohmann::json& j = *parsed;
  if (!j.is_object())
    throw AppSettingsError(fileName, "top level",
                           std::string("expected an object, found ") + JsonKind(j));
  AppSettings s(std::move(j), fileName);
  for (const std::string& key : RequiredKeys()) {
    // Get already throws for a missing key or a value that is not a text, which leaves only the
    // empty text to test.
    const std::string& value = s.Get(key);
    if (value.empty()) throw AppSettingsError(fileName, "key \"" + key + "\"", "empty text");
  }
  for (const char* key :
       {kUpdateMaxEntries, kUpdateMaxBytes, kUpdateIdleSeconds, kUpdateDeadlineSeconds,
        kSocketSendLimitBytes, kSocketReadIdleSeconds, kSocketDrainPerFrame}) {
    auto it = s.values_.find(key);
    // An absent key passes, but one that is present must be above zero: 0.5 is accepted, while 0,
    // null and "5" are refused.
    if (it != s.values_.end() && !(it->is_number() && it->get<double>() > 0))
      throw AppSettingsError(fileName, std::string("key \"") + key + "\"",
                             std::string("expected a positive number, found ") +
                                 (it->is_number() ? it->dump() : JsonKind(*it)));
  }
  if (s.Has(kUpdatePublicKey)) s.Get(kUpdatePublicKey);  // throws unless a text
  // Both keys are required ones, so Get cannot throw here. The match is exact: a webUrl without
  // its final slash is refused.
  for (const Suffix& rule : kSuffixes) {
    if (!EndsWith(s.Get(rule.key), rule.suffix))
      throw AppSettingsError(fileName, std::string("key \"") + rule.key + "\"",
                             std::string("must end in \"") + rule.suffix + "\"");
  }
  return s;
}

AppSettings AppSettings::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AppSettingsError(path, "file", "cannot be opened (missing or unreadable)");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw AppSettingsError(path, "file", "read failed");
  return Parse(text.str(), path);
}

// The reference points into this object's own JSON, so it must not outlive the object.
const std::string& AppSettings::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end())
    throw AppSettingsError(fileName_, "key \"" + std::string(key) + "\"", "missing");
  if (!it->is_string())
    throw AppSettingsError(fileName_, "key \"" + std::string(key) + "\"",
                           std::string("expected a text, found ") + JsonKind(*it));
  return it->get_ref<const std::string&>();
}

bool AppSettings::Has(std::string_view key) const {
  return values_.contains(key);
}

// A value of another type gives the fallback too, without an error.
double AppSettings::Number(std::string_view key, double fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_number() ? it->get<double>() : fallback;
}

const nlohmann::json* AppSettings::Section(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_object() ? &*it : nullptr;
}

// Works on a copy and swaps only what lies between "://" and the next slash, question mark or
// hash. With an "https" address the scheme mark is at 5 and the host starts at 8. An absent key,
// or a value without "://", stays as it is.
AppSettings AppSettings::WithServiceAddress(const std::string& hostPort) const {
  AppSettings copy = *this;
  for (const char* key : {kWebUrl, kVersionUrl, kAnalyticsUrl}) {
    auto found = copy.values_.find(key);
    if (found == copy.values_.end() || !found->is_string()) continue;
    std::string url = found->get<std::string>();
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) continue;
    size_t start = scheme + 3;
    size_t end = url.find_first_of("/?#", start);
    *found = url.substr(0, start) + hostPort + (end == std::string::npos ? "" : url.substr(end));
  }
  return copy;
}

// The slot is filled first because the later steps read from it. A second call destroys the
// earlier object, so references obtained from Current must not be kept across it.
void AppSettings::Install(AppSettings settings) {
  Slot() = std::make_unique<AppSettings>(std::move(settings));
  AppConst::ApplySettings(*Slot());
  Main::ApplySettings(*Slot());
  MyGameAnalyticsMgr::ApplySettings(*Slot());
  if (const nlohmann::json* ads = Slot()->Section("adSdk"))
    AdSdk::Configure(AdSdkSettings::FromJson(*ads));
  Slot()->ApplyScriptLimits();
}

// The script watchdog's limit (seconds, 0 switches it off) and the ffi opt-in: settings of
// their own kind, so a wrong type is a warning and the default, not a failed start.
void AppSettings::ApplyScriptLimits() const {
  double limit = engine::StallDetector::kDefaultLimitSeconds;
  if (auto it = values_.find(kScriptWatchdogSeconds); it != values_.end()) {
    // Zero is let through as the off switch and larger values are capped at one hour: 7200 becomes
    // 3600, while -1 gives the warning and the default.
    if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0)
      limit = std::min(it->get<double>(), 3600.0);
    else
      engine::Log::Warning(std::string(kScriptWatchdogSeconds) +
                           " is not a number of seconds: the default is used");
  }
  engine::StallDetector::Start(limit);
  bool ffi = false;
  if (auto it = values_.find(kScriptFfi); it != values_.end()) {
    // Only a JSON boolean counts, so 1 or "true" leaves ffi off with a warning.
    if (it->is_boolean())
      ffi = it->get<bool>();
    else
      engine::Log::Warning(std::string(kScriptFfi) + " is not true or false: ffi stays off");
  }
  lua::Sandbox::AllowFfi(ffi);
}

bool AppSettings::Installed() {
  return Slot() != nullptr;
}

const AppSettings& AppSettings::Current() {
  if (!Slot()) throw std::logic_error("settings.json has not been loaded");
  return *Slot();
}

}  // namespace vuz

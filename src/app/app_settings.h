#pragma once
// The package's settings.json: server addresses, keys and ids. Every required key must hold a
// non-empty text; other keys may be present. Values are never written to the log.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_settings_error.h"

namespace vuz {

class AppSettings {
 public:
  static constexpr const char* kAppKeyIos = "appKeyIos";
  static constexpr const char* kAppKeyAndroid = "appKeyAndroid";
  static constexpr const char* kWebUrl = "webUrl";
  static constexpr const char* kVersionUrl = "versionUrl";
  static constexpr const char* kVersionApiKey = "versionApiKey";
  static constexpr const char* kVersionClientId = "versionClientId";
  static constexpr const char* kVersionTime = "versionTime";
  // Optional: the analytics service's base address, cipher IV and key texts.
  static constexpr const char* kAnalyticsUrl = "analyticsUrl";
  static constexpr const char* kAnalyticsIv = "analyticsIv";
  static constexpr const char* kAnalyticsAesKey = "analyticsAesKey";
  // Optional: the script watchdog's limit in seconds (10; 0 off) and the ffi opt-in (false).
  static constexpr const char* kScriptWatchdogSeconds = "scriptWatchdogSeconds";
  static constexpr const char* kScriptFfi = "scriptFfi";
  static const std::vector<std::string>& RequiredKeys();
  // Optional limits of the update and the socket: when present, positive numbers.
  static constexpr const char* kUpdateMaxEntries = "updateMaxEntries";
  static constexpr const char* kUpdateMaxBytes = "updateMaxBytes";
  static constexpr const char* kUpdateIdleSeconds = "updateIdleSeconds";
  static constexpr const char* kUpdateDeadlineSeconds = "updateDeadlineSeconds";
  static constexpr const char* kSocketSendLimitBytes = "socketSendLimitBytes";
  static constexpr const char* kSocketReadIdleSeconds = "socketReadIdleSeconds";
  static constexpr const char* kSocketDrainPerFrame = "socketDrainPerFrame";
  // Optional: the PEM text of the Ed25519 key that update lists must be signed with.
  static constexpr const char* kUpdatePublicKey = "updatePublicKey";

  // Both throw AppSettingsError.
  static AppSettings Parse(std::string_view text, const std::string& fileName);
  static AppSettings Load(const std::string& path);

  // The text under `key`; throws AppSettingsError when it is missing or not a text.
  const std::string& Get(std::string_view key) const;
  bool Has(std::string_view key) const;
  // The number under an optional limit key (checked by Parse), or `fallback` when absent.
  double Number(std::string_view key, double fallback) const;
  // The object under `key` (such as "adSdk"), or nullptr when there is none.
  const nlohmann::json* Section(std::string_view key) const;
  const std::string& FileName() const { return fileName_; }

  // The same settings with the host and port of every service URL (update server, version,
  // analytics) replaced by `hostPort`, for one run against local services.
  AppSettings WithServiceAddress(const std::string& hostPort) const;

  // Makes `settings` the ones in force and hands them to the classes that keep copies
  // (AppConst, Main, MyGameAnalyticsMgr).
  static void Install(AppSettings settings);
  static bool Installed();
  // The settings in force; throws std::logic_error before Install.
  static const AppSettings& Current();

 private:
  void ApplyScriptLimits() const;
  AppSettings(nlohmann::json values, std::string fileName)
      : values_(std::move(values)), fileName_(std::move(fileName)) {}
  nlohmann::json values_;
  std::string fileName_;
};

}  // namespace vuz

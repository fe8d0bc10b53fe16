#pragma once
// What one update may make the game do, whatever the update server sends: how many files its
// list may name, how many bytes it may bring in all, how long a download may go without a byte
// and how long the whole update may take; and the key its list must be signed with, if any.
// Defaults, or the package's settings.json.
#include <cstdint>
#include <string>

namespace vuz {

class AppSettings;

struct UpdateLimits {
  int64_t maxEntries = 100'000;
  int64_t maxBytes = int64_t{2} * 1024 * 1024 * 1024;
  double idleSeconds = 30;
  double deadlineSeconds = 3600;
  // The list itself: the longest list of maxEntries lines of the longest paths.
  int64_t maxListBytes = 64 * 1024 * 1024;
  std::string publicKeyPem;  // empty: lists are not signed

  static UpdateLimits FromSettings(const AppSettings& settings);
  // From the settings in force, or the defaults before any are installed.
  static UpdateLimits Current();
};

}  // namespace vuz

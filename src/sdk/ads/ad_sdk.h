#pragma once
// Stand-in for the ad-mediation SDK: start-up and pause notices, recorded in order so tests
// can read them. The application key is kept but never logged.
#include <string>
#include <vector>

namespace vuz {

class AdSdk {
 public:
  static void Init(const std::string& appKey);
  static void OnApplicationPause(bool isPaused);

  static int InitCount();
  static std::string LastAppKey();
  static std::vector<bool> PauseNotices();
  static void ResetRecord();
};

}  // namespace vuz

#pragma once
// The entry component of the first scene: starts the social SDK on wake, the facade and then
// the ad SDK on start, and passes application pause and resume on to the advertising side.
#include <string>

#include "engine/core/component.h"

namespace vuz {

class AppSettings;

class Main : public engine::Component {
 public:
  static inline std::string uniqueUserId = "Torvenna";
  // The ad SDK keys come from the package's settings (ApplySettings).
  static inline std::string appKeyIos;
  static inline std::string appKeyAndroid;
  static inline std::string appKey;  // the key handed to the ad SDK

  static void ApplySettings(const AppSettings& settings);

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool isPaused) override;

 private:
  void InitSocialSdk();
  void InitAdSdk();
};

}  // namespace vuz

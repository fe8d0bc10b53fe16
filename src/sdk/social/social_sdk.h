#pragma once
// Stand-in for the social SDK: initialisation whose completion runs on a later frame through
// the main-thread queue (once per call), counted app activations and the app id.
#include <functional>
#include <string>

namespace vuz {

class SocialSdk {
 public:
  static bool IsInitialized();
  // Becomes initialised, then runs `onInitComplete` on a later frame (none without an engine).
  static void Init(std::function<void()> onInitComplete);
  static void ActivateApp();
  static std::string AppId();

  static int InitCount();
  static int ActivationCount();
  static void ResetRecord();
};

}  // namespace vuz

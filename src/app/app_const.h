#pragma once
// Application constants and the few start-up values that scripts may change at run time.
#include <string>

namespace vuz {

class AppSettings;

struct AppConst {
  static constexpr bool DebugMode = false;
  static constexpr bool ExampleMode = false;
  static constexpr bool LuaByteMode = false;
  static constexpr bool LuaBundleMode = true;
  static constexpr int TimerInterval = 1;
  static constexpr int GameFrameRate = 60;
  static constexpr const char* AppName = "VuzOzez";
  static constexpr const char* LuaTempDir = "Lua/";
  static constexpr const char* AppPrefix = "VuzOzez_";
  static constexpr const char* ExtName = ".zbund";
  static constexpr const char* AssetDir = "StreamingAssets";

  // Script-writable; they keep the last value written for the life of the process.
  static inline bool UpdateMode = false;
  static inline std::string WebUrl;
  static inline std::string UserId;
  static inline int SocketPort = 0;
  static inline std::string SocketAddress;

  // The version service endpoint; fixed once the settings are applied.
  static const std::string& VersionUrl();
  // Read from the current application data path every time, never stored.
  static std::string FrameworkRoot();

  // Takes the update base URL and the version endpoint from the package's settings.
  static void ApplySettings(const AppSettings& settings);
};

}  // namespace vuz

#pragma once
// Application, platform and path information that the host reads, as a phone engine gives it.
// Set up once at start from the command line (or by tests); read everywhere.
#include <string>
#include <vector>

namespace engine {

// Platform values as the engine reports them.
enum class RuntimePlatform {
  OSXEditor = 0,
  WindowsPlayer = 2,
  LinuxPlayer = 13,
  IPhonePlayer = 8,
  Android = 11
};

enum class NetworkReachability {
  NotReachable = 0,
  ViaCarrierDataNetwork = 1,
  ViaLocalAreaNetwork = 2
};

struct ApplicationConfig {
  RuntimePlatform platform = RuntimePlatform::Android;
  std::string dataPath;             // the package (on the phone: the package archive file)
  std::string persistentDataPath;   // writable per-user folder; empty: the default one
  std::string streamingAssetsPath;  // shipped content folder
  std::string contentDigest;        // the package's digest of its shipped content; may be empty
  bool headless = true;
  NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
};

class Application {
 public:
  static void Configure(const ApplicationConfig& config);
  static const ApplicationConfig& Config();

  static RuntimePlatform Platform();
  static bool IsMobilePlatform();  // Android or iOS
  static bool IsEditor();          // never: this host has no editor
  static const std::string& DataPath();
  static const std::string& PersistentDataPath();
  static const std::string& StreamingAssetsPath();
  static bool Headless();

  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);

  static NetworkReachability InternetReachability();
  static void SetInternetReachability(NetworkReachability r);

  // Logged and recorded; a headless run never launches anything. With a display, http and
  // https addresses go to xdg-open as a single argument (no shell).
  static void OpenURL(const std::string& url);
  // Ends the run after the current frame (the phone's back button on the last screen).
  static void Quit();
  static const std::vector<std::string>& OpenedURLs();

  // The user's data folder: $XDG_DATA_HOME (when absolute) or ~/.local/share, then "/VuzOzez".
  static std::string DefaultPersistentDataPath();
};

}  // namespace engine

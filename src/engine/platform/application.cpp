/*
 * Keeps the application's settings in one process-wide state object and answers queries from it.
 * Configure replaces that state as a whole; the string getters return references into it, so a
 * caller that keeps one sees the values of a later Configure. OpenURL records each request first
 * and then decides whether a browser may be started, and Quit passes the request on to the current
 * engine, if there is one.
 */
#include "engine/platform/application.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <thread>

#include "engine/log/log.h"
#include "engine/loop/engine.h"

extern char** environ;

namespace engine {
namespace {

struct ApplicationState {
  ApplicationConfig config;
  int targetFrameRate = -1;
  std::vector<std::string> openedUrls;

  // Runs inside the initialisation of the static in TheApp(), so DefaultPersistentDataPath() must
  // not call TheApp() itself: re-entering that initialisation is undefined.
  ApplicationState() { config.persistentDataPath = Application::DefaultPersistentDataPath(); }
};

ApplicationState& TheApp() {
  static ApplicationState s;
  return s;
}

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // Services started without HOME still have a passwd entry.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 even when the user has no entry, and shows that by a null found, so both
  // are tested. pw_dir points into buffer and is copied into the returned string before buffer
  // goes away.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    return found->pw_dir;
  }
  return ".";
}

bool IsWebAddress(const std::string& url) {
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return (scheme == "http" || scheme == "https") && url.size() > scheme.size() + 3 &&
         url.compare(scheme.size(), 3, "://") == 0;
}

void LaunchBrowser(const std::string& url) {
  std::string program = "xdg-open";
  std::string argument = url;
  // posix_spawnp takes an array of non-const pointers ended by a null one, hence the local copies
  // instead of url.c_str().
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Warning("Application.OpenURL: could not start xdg-open");
    return;
  }
  // Reap the child so it does not linger as a zombie.
  std::thread([pid] {
    // waitpid blocks until xdg-open ends, so it runs on its own thread, which holds just a copy of
    // the pid.
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace

void Application::Configure(const ApplicationConfig& config) {
  ApplicationState& s = TheApp();
  s.config = config;
  if (s.config.persistentDataPath.empty())
    s.config.persistentDataPath = DefaultPersistentDataPath();
  s.targetFrameRate = -1;
  s.openedUrls.clear();
}

const ApplicationConfig& Application::Config() {
  return TheApp().config;
}

RuntimePlatform Application::Platform() {
  return TheApp().config.platform;
}

bool Application::IsMobilePlatform() {
  RuntimePlatform p = Platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

bool Application::IsEditor() {
  return false;
}
const std::string& Application::DataPath() {
  return TheApp().config.dataPath;
}
const std::string& Application::PersistentDataPath() {
  return TheApp().config.persistentDataPath;
}
const std::string& Application::StreamingAssetsPath() {
  return TheApp().config.streamingAssetsPath;
}
bool Application::Headless() {
  return TheApp().config.headless;
}

int Application::TargetFrameRate() {
  return TheApp().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
  TheApp().targetFrameRate = fps;
}

NetworkReachability Application::InternetReachability() {
  return TheApp().config.reachability;
}
void Application::SetInternetReachability(NetworkReachability r) {
  TheApp().config.reachability = r;
}

void Application::Quit() {
  Log::Info("Application.Quit");
  if (Engine::HasCurrent()) Engine::Current().Quit();
}

void Application::OpenURL(const std::string& url) {
  Log::Info("Application.OpenURL: " + url);
  TheApp().openedUrls.push_back(url);
  if (Headless()) return;
  if (!IsWebAddress(url)) {
    Log::Warning("Application.OpenURL: only http and https addresses are opened");
    return;
  }
  LaunchBrowser(url);
}

const std::vector<std::string>& Application::OpenedURLs() {
  return TheApp().openedUrls;
}

std::string Application::DefaultPersistentDataPath() {
  std::string base;
  // Relative values are invalid by the XDG rules and would depend on the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    base = HomeDirectory() + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // A base of "/" is cleared so that the result is "/VuzOzez" and not "//VuzOzez"; "/data//" has
  // become "/data" by now and gives "/data/VuzOzez".
  if (base == "/") base.clear();
  return base + "/VuzOzez";
}

}  // namespace engine

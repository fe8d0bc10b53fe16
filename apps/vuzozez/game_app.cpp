#include "game_app.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "app/app_const.h"
#include "app/app_settings.h"
#include "delivery/game_manager.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/package.h"
#include "engine/platform/screen.h"
#include "sdk/ads/ad_sdk.h"

namespace vuz {
namespace {

constexpr const char* kSettingsFile = "settings.json";
constexpr const char* kFirstSceneFile = "first_scene.json";

// Input the game cannot start from, in the same "file: place: reason" form as the settings
// and scene loaders use.
class StartFailure : public std::runtime_error {
 public:
  StartFailure(const std::string& file, const std::string& place, const std::string& reason)
      : std::runtime_error(file + ": " + place + ": " + reason) {}
};

const char* PlatformWord(engine::RuntimePlatform p) {
  return p == engine::RuntimePlatform::Android ? "android" : "desktop";
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string ReadPackageText(const engine::Package& package, const std::string& relative) {
  std::string error;
  auto bytes = package.Read(relative, &error);
  if (!bytes) throw StartFailure(package.Path() + "/" + relative, "file", error);
  return std::string(bytes->begin(), bytes->end());
}

// Created when missing, and proved writable by making and removing a file in it: a folder the
// game cannot write would otherwise start a game that never gets past its boot.
void PreparePersistentFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  const char* place = "persistent data folder";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw StartFailure(folder, place, "cannot be created: " + ec.message());
  if (!fs::is_directory(folder, ec)) throw StartFailure(folder, place, "is not a folder");
  std::string probe = folder + "/.write-check-XXXXXX";
  int fd = mkstemp(probe.data());
  if (fd < 0)
    throw StartFailure(folder, place, std::string("cannot be written: ") + strerror(errno));
  close(fd);
  unlink(probe.c_str());
}

}  // namespace

namespace {

FrameOutputOptions OutputOptionsOf(const RunOptions& o) {
  FrameOutputOptions f;
  f.window = !o.headless;
  f.windowScale = o.windowScale;
  f.vsync = o.vsync;
  f.debugGui = o.debugGui;
  f.gameWidth = o.screenWidth;
  f.gameHeight = o.screenHeight;
  f.screenshot = o.screenshot;
  f.screenshotEvery = o.screenshotEvery;
  f.screenshotDir = o.screenshotDir;
  return f;
}

}  // namespace

GameApp::GameApp(RunOptions options)
    : options_(std::move(options)),
      engine_(std::make_unique<engine::Engine>(
          engine::EngineOptions{options_.headless || options_.fixedTime})),
      output_(OutputOptionsOf(options_)),
      adCard_(options_.screenWidth, options_.screenHeight) {
  // The ad stand-in's card is drawn over the game and has the pointer while it shows.
  output_.SetOverlay([this](engine::Painter& p, const engine::ViewFit& fit) {
    adCard_.Draw(p, fit, AdSdk::Card());
  });
  engine::Input::SetPointerFilter(
      [this](const engine::PointerSample& s) { return adCard_.TakePointer(s, AdSdk::Card()); });
}

GameApp::~GameApp() = default;

bool GameApp::Start() {
  try {
    Boot();
    output_.Open();
    return true;
  } catch (const StartFailure& e) {
    engine::Log::Error(e.what());
  } catch (const AppSettingsError& e) {
    engine::Log::Error(e.what());
  } catch (const engine::SceneFileError& e) {
    engine::Log::Error(e.what());
  }
  return false;
}

void GameApp::Boot() {
  namespace fs = std::filesystem;
  std::string persistent = options_.persistentDir.empty()
                               ? engine::Application::DefaultPersistentDataPath()
                               : fs::absolute(options_.persistentDir).lexically_normal().string();

  // The whole package is read and checked before the data folder is touched, so a bad
  // package leaves nothing behind.
  std::string error;
  package_ = engine::Package::Open(options_.package, &error);
  if (!package_) throw StartFailure(options_.package, "package", error);

  engine::ApplicationConfig config;
  config.platform = options_.platform;
  config.dataPath = package_->Path();
  config.persistentDataPath = persistent;
  config.headless = options_.headless;
  engine::Application::Configure(config);
  engine::Screen::SetSize(options_.screenWidth, options_.screenHeight);

  std::string settingsFile = package_->Path() + "/" + kSettingsFile;
  AppSettings settings =
      AppSettings::Parse(ReadPackageText(*package_, kSettingsFile), settingsFile);
  // Parsed in full before anything is added, so a bad scene wakes nothing.
  std::string sceneFile = package_->Path() + "/" + kFirstSceneFile;
  auto roots = engine::SceneFile::Parse(ReadPackageText(*package_, kFirstSceneFile), sceneFile);

  PreparePersistentFolder(persistent);
  auto paths = package_->Resolve(options_.platform, persistent, &error);
  if (!paths) throw StartFailure(package_->Path(), "package", error);
  // Built-in resources (sprites, sounds, templates) come from the package's resources folder:
  // inside the archive on the phone platform, or where the archive was extracted to.
  std::string folder = package_->IsArchive() ? package_->ExtractedFolder() : package_->Path();
  if (!folder.empty())
    engine::Resources::SetRoot(folder + "/resources");
  else if (!engine::Resources::SetArchiveRoot(package_->Path(), "resources", &error))
    throw StartFailure(package_->Path(), "package", error);
  config.dataPath = paths->dataPath;
  config.streamingAssetsPath = paths->streamingAssetsPath;
  engine::Application::Configure(config);
  engine::Log::Info(std::string("package ") + package_->Path() + " as " +
                    PlatformWord(options_.platform) + ": data path " + paths->dataPath +
                    ", shipped content " + paths->streamingAssetsPath + ", persistent data " +
                    persistent);

  AppSettings::Install(std::move(settings));
  if (!options_.updateFrom.empty()) {
    AppConst::WebUrl = options_.updateFrom;
    AppConst::UpdateMode = true;
    engine::Log::Info("updates from " + options_.updateFrom);
  }
  if (!options_.watch.empty()) liveReload_ = std::make_unique<LiveReload>(options_.watch);
  engine_->GetScene().SetName("first_scene");
  engine::SceneFile::AddToScene(std::move(roots));
}

void GameApp::Frame() {
  if (options_.pauseAt && !pausedByOptions_ && clock_ >= *options_.pauseAt - 1e-9) {
    pausedByOptions_ = true;
    engine_->SetPaused(true);
  }
  if (options_.resumeAt && pausedByOptions_ && !resumedByOptions_ &&
      clock_ >= *options_.resumeAt - 1e-9) {
    resumedByOptions_ = true;
    engine_->SetPaused(false);
  }
  HandleWindowInput();
  if (liveReload_) liveReload_->Poll(WallSeconds());
  engine_->RunFrame();
  ++frames_;
  if (GameManager::initialize) warm_.LoadMediaSoon();
  const engine::TimeState& t = engine_->GetTime();
  clock_ += t.deltaTime > 0 ? t.deltaTime : t.unscaledDeltaTime;
  output_.AfterFrame(clock_);
}

void GameApp::HandleWindowInput() {
  if (!output_.HasWindow()) return;
  if (releasePending_) {
    releasePending_ = false;
    mouseDown_ = false;
  }
  bool pressedNow = false;
  for (const engine::DisplayEvent& e : output_.PollEvents()) {
    using Kind = engine::DisplayEvent::Kind;
    if (e.kind == Kind::PointerDown || e.kind == Kind::PointerMove || e.kind == Kind::PointerUp)
      mouse_ = e.position;
    if (e.kind == Kind::PointerDown) {
      mouseDown_ = true;
      pressedNow = true;
    } else if (e.kind == Kind::PointerUp) {
      if (pressedNow)
        releasePending_ = true;
      else
        mouseDown_ = false;
    } else if (e.kind == Kind::Quit) {
      engine::Log::Info("window closed: quitting");
      engine_->Quit();
    } else if (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp) {
      // Every key reaches the scripts; F5 and F12 also do their developer jobs here.
      engine::Input::FeedKey(e.key, e.kind == Kind::KeyDown);
      if (e.kind == Kind::KeyDown && e.key == engine::KeyCode::F12) output_.RequestScreenshot();
      if (e.kind == Kind::KeyDown && e.key == engine::KeyCode::F5) {
        if (liveReload_)
          liveReload_->ReloadNow();
        else
          engine::Log::Info("F5: no --watch folder, nothing to reload");
      }
    } else if (e.kind == Kind::FocusLost) {
      engine::Input::ReleaseAllKeys();
    }
  }
  engine::Input::FeedMouse(mouse_, mouseDown_);
}

bool GameApp::Done() const {
  if (options_.seconds && clock_ >= *options_.seconds - 1e-9) return true;
  if (options_.frames && frames_ >= *options_.frames) return true;
  return engine_->QuitRequested();
}

int GameApp::Run(const std::function<bool()>& stop) {
  try {
    while (!Done()) {
      if (stop && stop()) {
        engine::Log::Info("stop requested: pausing and quitting");
        engine_->SetPaused(true);
        break;
      }
      Frame();
      // A bounded headless run (tests, benchmarks) goes as fast as it can; an open-ended one
      // is the game being played, so it keeps real time instead of spinning a core.
      if (!options_.headless || (!options_.seconds && !options_.frames)) Pace();
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("the frame loop stopped: ") + e.what());
    return 1;
  }
  return output_.Finish() ? 0 : 1;
}

void GameApp::Pace() {
  int fps = engine::Application::TargetFrameRate();
  double period = 1.0 / (fps > 0 ? fps : 60);
  double now = WallSeconds();
  // After a stall, start counting again rather than racing to catch up.
  if (nextFrameWall_ == 0 || now - nextFrameWall_ > period) nextFrameWall_ = now;
  nextFrameWall_ += period;
  if (nextFrameWall_ > now)
    std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameWall_ - now));
}

}  // namespace vuz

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
#include "app/app_facade.h"
#include "app/app_settings.h"
#include "app/manager_name.h"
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
#include "engine/profile/frame_profile.h"
#include "engine/profile/trace_recorder.h"
#include "profile_reporter.h"
#include "engine/web/web_client.h"
#include "sdk/ads/ad_sdk.h"

namespace vuz {
namespace {

constexpr const char* kSettingsFile = "settings.json";
constexpr const char* kFirstSceneFile = "first_scene.json";
// How long a quitting game waits for the web requests it has started.
constexpr double kLastRequestsSeconds = 5;

// Input the game cannot start from, in the same "file: place: reason" form as the settings
// and scene loaders use.
class StartFailure : public std::runtime_error {
 public:
  StartFailure(const std::string& file, const std::string& place, const std::string& reason)
      : std::runtime_error(file + ": " + place + ": " + reason) {}
  explicit StartFailure(const std::string& line) : std::runtime_error(line) {}
};

const char* PlatformWord(engine::RuntimePlatform p) {
  return p == engine::RuntimePlatform::Android ? "android" : "desktop";
}

// A steady clock does not jump when the system time is set, which Pace and the live reload polling
// rely on. The value has meaning only as a difference.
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
  // mkstemp replaces the six X's in place with an unused name and creates the file, so no existing
  // file is overwritten and probe holds the name to unlink.
  int fd = mkstemp(probe.data());
  if (fd < 0)
    throw StartFailure(folder, place, std::string("cannot be written: ") + strerror(errno));
  close(fd);
  unlink(probe.c_str());
}

// A folder the packer did not write (content/ itself, say) would pass the settings and scene
// checks and then wait on a blank screen for shipped content that is not there.
void CheckIsPackage(const engine::Package& package) {
  if (package.IsArchive() ||
      package.Exists(std::string(engine::Package::kFolderAssets) + "/files.txt") ||
      package.Exists(engine::Package::kArchiveName))
    return;
  if (package.Exists("lua/Main.lua"))
    throw StartFailure(package.Path(), "package",
                       "a content source folder, not a package; make one with: vuzozez-pack " +
                           package.Path() + " OUT, then run --package OUT (make run packs " +
                           "content/ into build/package)");
  throw StartFailure(package.Path(), "package",
                     "not a package (no StreamingAssets/files.txt); make one with: vuzozez-pack "
                     "CONTENT OUT");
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
    : repeatable_(options),
      options_(repeatable_.Adjusted(std::move(options))),
      // A replay's frames take the recorded time steps, as headless frames take theirs.
      engine_(std::make_unique<engine::Engine>(engine::EngineOptions{
          .headless = options_.headless || options_.fixedTime || repeatable_.Replaying(),
          .repeatable = !options_.record.empty()})),
      output_(OutputOptionsOf(options_)),
      adCard_(options_.screenWidth, options_.screenHeight) {
  // The ad stand-in's card is drawn over the game and has the pointer while it shows.
  output_.SetOverlay([this](engine::Painter& p, const engine::ViewFit& fit) {
    adCard_.Draw(p, fit, AdSdk::Card());
    errorScreen_.Draw(p, fit);
  });
  engine::Input::SetPointerFilter(
      [this](const engine::PointerSample& s) { return adCard_.TakePointer(s, AdSdk::Card()); });
  StartProfile();
}

GameApp::~GameApp() {
  repeatable_.Detach();
}

void GameApp::StartProfile() {
  if (options_.profileUrl.empty() && options_.traceFile.empty()) return;
  profile_ = std::make_unique<engine::FrameProfile>();
  if (!options_.profileUrl.empty()) {
    reporter_ = std::make_unique<ProfileReporter>(options_.profileUrl);
    profile_->AddSink([r = reporter_.get()](const engine::FrameTimes& f) { r->OnFrame(f); });
    engine::Log::Info("profile: a summary a second to " + options_.profileUrl);
  }
  if (!options_.traceFile.empty()) {
    // Made now, so that the start-up's spans are in it.
    trace_ = std::make_unique<engine::TraceRecorder>(options_.traceFile, options_.traceSeconds);
    profile_->AddSink([t = trace_.get()](const engine::FrameTimes& f) { t->OnFrame(f); });
  }
  engine_->SetProfile(profile_.get());
  output_.SetProfile(profile_.get());
}

bool GameApp::Start() {
  try {
    if (auto problem = repeatable_.Start(*engine_)) throw StartFailure(*problem);
    Boot();
    output_.Open();
    return true;
  } catch (const StartFailure& e) {
    startFailure_ = e.what();
  } catch (const AppSettingsError& e) {
    startFailure_ = e.what();
  } catch (const engine::SceneFileError& e) {
    startFailure_ = e.what();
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
  CheckIsPackage(*package_);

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
  // F12 shots go to the game's data folder, never into the folder the game was started from.
  output_.SetF12Folder(persistent + "/screenshots");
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
  config.contentDigest = package_->ContentDigest();
  engine::Application::Configure(config);
  // Every check has passed: what follows is the game's own log.
  repeatable_.LogStart();
  engine::Log::Info(std::string("package ") + package_->Path() + " as " +
                    PlatformWord(options_.platform) + ": data path " + paths->dataPath +
                    ", shipped content " + paths->streamingAssetsPath + ", persistent data " +
                    persistent);

  if (!options_.services.empty()) {
    settings = settings.WithServiceAddress(options_.services);
    engine::Log::Info("services at " + options_.services);
  }
  AppSettings::Install(std::move(settings));
  GameManager::ForgetStartError();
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
  // A replay pauses and resumes where the recording did.
  const bool replaying = repeatable_.Replaying();
  if (!replaying && options_.pauseAt && !pausedByOptions_ && clock_ >= *options_.pauseAt - 1e-9) {
    pausedByOptions_ = true;
    engine_->SetPaused(true);
  }
  if (!replaying && options_.resumeAt && pausedByOptions_ && !resumedByOptions_ &&
      clock_ >= *options_.resumeAt - 1e-9) {
    resumedByOptions_ = true;
    engine_->SetPaused(false);
  }
  // The window's events count as the frame's input.
  if (profile_) profile_->BeginFrame(frames_ + 1);
  repeatable_.BeforeFrame();
  HandleWindowInput();
  if (liveReload_) liveReload_->Poll(WallSeconds());
  engine_->RunFrame();
  CheckStartFailure();
  ++frames_;
  repeatable_.AfterFrame(frames_);
  if (GameManager::initialize) warm_.LoadMediaSoon();
  const engine::TimeState& t = engine_->GetTime();
  clock_ += t.deltaTime > 0 ? t.deltaTime : t.unscaledDeltaTime;
  if (profile_) {
    ProfileReporter::CollectorStep();
    profile_->EndPhase(engine::FramePhase::Collect);
  }
  output_.AfterFrame(clock_);
  if (profile_) {
    profile_->EndPhase(engine::FramePhase::Present);
    profile_->EndFrame();
  }
}

void GameApp::CheckStartFailure() {
  const std::string& error = GameManager::StartError();
  if (error.empty()) {
    if (errorScreen_.Showing()) errorScreen_.Hide();  // fixed and started again
    return;
  }
  if (startFailed_) return;
  startFailed_ = true;
  if (!output_.HasWindow()) {
    engine::Log::Error("the game's scripts failed at start (above): the run stops");
    engine_->Quit();
    return;
  }
  bool canReload = GameManager::CanRetryStart() && liveReload_;
  errorScreen_.Show(error, canReload);
  engine::Log::Error(std::string("the game's scripts failed at start (above): the window shows ") +
                     "the error; " + errorScreen_.Lines().back());
}

void GameApp::ReloadAfterFailure() {
  if (!liveReload_ || !GameManager::CanRetryStart()) {
    engine::Log::Info("F5: nothing to reload; fix the script and start the game again");
    return;
  }
  liveReload_->ReloadNow();
  auto* gm = AppFacade::Instance().GetManager<GameManager>(ManagerName::Game);
  if (gm && gm->RetryStart()) {
    engine::Log::Info("F5: the game started");
    startFailed_ = false;
    errorScreen_.Hide();
    return;
  }
  errorScreen_.Show(GameManager::StartError(), GameManager::CanRetryStart());
}

void GameApp::HandleWindowInput() {
  if (!output_.HasWindow()) return;
  const bool live = !repeatable_.Replaying();  // a replay's input is the recorded one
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
    } else if (errorScreen_.Showing() && (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp)) {
      // The scripts never started: the keys are the error screen's.
      if (e.kind == Kind::KeyDown && e.key == engine::KeyCode::Escape) engine_->Quit();
      if (e.kind == Kind::KeyDown && e.key == engine::KeyCode::F5) ReloadAfterFailure();
      if (e.kind == Kind::KeyDown && e.key == engine::KeyCode::F12) output_.RequestScreenshot();
    } else if (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp) {
      // Every key reaches the scripts; F5 and F12 also do their developer jobs here.
      if (live) engine::Input::FeedKey(e.key, e.kind == Kind::KeyDown);
      if (e.kind == Kind::KeyDown && e.key == engine::KeyCode::F12) output_.RequestScreenshot();
      if (e.kind == Kind::KeyDown && e.key == engine::KeyCode::F5) {
        if (liveReload_)
          liveReload_->ReloadNow();
        else
          engine::Log::Info("F5: no --watch folder, nothing to reload");
      }
    } else if (e.kind == Kind::FocusLost && live) {
      engine::Input::ReleaseAllKeys();
    }
  }
  if (live) engine::Input::FeedMouse(mouse_, mouseDown_);
}

bool GameApp::Done() const {
  if (repeatable_.Done()) return true;
  if (options_.seconds && clock_ >= *options_.seconds - 1e-9) return true;
  if (options_.frames && frames_ >= *options_.frames) return true;
  return engine_->QuitRequested();
}

int GameApp::Run(const std::function<bool()>& stop) {
  try {
    while (!Done()) {
      if (stop && stop()) {
        engine::Log::Info("stop requested: pausing and quitting");
        repeatable_.Finish(frames_);  // the end state is the last frame's, before the pause
        engine_->SetPaused(true);
        break;
      }
      Frame();
      // A bounded headless run (tests, benchmarks) goes as fast as it can; an open-ended one
      // is the game being played, so it keeps real time instead of spinning a core.
      // A replay headless goes as fast as headless frames go.
      const bool bounded = options_.seconds || options_.frames || repeatable_.Replaying();
      if (!options_.headless || !bounded) Pace();
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("the frame loop stopped: ") + e.what());
    return 1;
  }
  // Reports are sent without waiting for them; a quick headless run would otherwise end
  // before they leave, and lose them.
  if (!engine::WebClient::WaitForTransfersOf(*engine_, kLastRequestsSeconds))
    engine::Log::Warning("quitting with web requests still on their way: they are dropped");
  bool recorded = repeatable_.Finish(frames_);
  bool ok = output_.Finish() && recorded;
  if (trace_) {
    std::string error;
    if (!trace_->Finish(&error)) {
      engine::Log::Error(error);
      ok = false;
    }
  }
  // A run whose scripts never started failed, however it ended.
  return ok && !startFailed_ ? 0 : 1;
}

void GameApp::Pace() {
  int fps = engine::Application::TargetFrameRate();
  // A target of 0 or less falls back to 60, which also keeps the division valid.
  double period = 1.0 / (fps > 0 ? fps : 60);
  double now = WallSeconds();
  // After a stall, start counting again rather than racing to catch up.
  if (nextFrameWall_ == 0 || now - nextFrameWall_ > period) nextFrameWall_ = now;
  // Steps from the previous deadline, not from now, so small sleep errors do not add up. At 60 fps
  // with the deadline at 10.000 and now at 10.005, the next is about 10.0167 and the sleep 11.7
  // ms. With now at 10.100 the gap is over one period, so counting restarts from 10.100.
  nextFrameWall_ += period;
  if (nextFrameWall_ > now)
    std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameWall_ - now));
}

}  // namespace vuz

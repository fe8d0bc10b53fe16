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
#include "engine/assets/package_content_digest.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/math/random.h"
#include "engine/platform/application.h"
#include "engine/platform/package.h"
#include "engine/platform/screen.h"
#include "engine/replay/replay_player.h"
#include "engine/replay/replay_reader.h"
#include "engine/replay/replay_recorder.h"
#include "engine/replay/state_hash.h"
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

RunOptions GameApp::WithReplay(RunOptions options, ReplayLoad& load) {
  if (options.replay.empty()) return options;
  std::string error;
  auto recording = engine::ReplayReader::Read(options.replay, &error);
  if (!recording) {
    load.error = error;
    return options;
  }
  options.screenWidth = recording->header.screenWidth;
  options.screenHeight = recording->header.screenHeight;
  load.recording = std::make_unique<engine::ReplayRecording>(std::move(*recording));
  return options;
}

GameApp::GameApp(RunOptions options)
    : options_(WithReplay(std::move(options), replayLoad_)),
      // A replay's frames take the recorded time steps, as headless frames take theirs.
      engine_(std::make_unique<engine::Engine>(engine::EngineOptions{
          .headless = options_.headless || options_.fixedTime || !options_.replay.empty(),
          .repeatable = !options_.record.empty()})),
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
    StartRepeatableRun();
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

// The seed goes in before anything draws; a replay checks that it was made for this package.
void GameApp::StartRepeatableRun() {
  if (!replayLoad_.error.empty()) throw StartFailure(options_.replay, "replay", replayLoad_.error);
  std::string digest;
  if (!options_.record.empty() || replayLoad_.recording) {
    std::string error;
    auto d = engine::PackageContentDigest(options_.package, &error);
    if (!d) throw StartFailure(options_.package, "package", error);
    digest = *d;
  }
  int64_t seed = options_.seed ? *options_.seed : engine::Random::ClockSeed();
  if (replayLoad_.recording) {
    const engine::ReplayHeader& h = replayLoad_.recording->header;
    if (h.packageDigest != digest)
      throw StartFailure(options_.replay, "replay",
                         "replay made for another package (package digest " + h.packageDigest +
                             ", this package " + digest + ")");
    seed = h.seed;
    player_ = std::make_unique<engine::ReplayPlayer>(*engine_, std::move(*replayLoad_.recording));
    replayLoad_.recording.reset();
  }
  engine::Random::SeedRun(seed);
  engine::Log::Info("seed " + std::to_string(seed));
  if (!options_.record.empty()) {
    recorder_ = std::make_unique<engine::ReplayRecorder>(
        *engine_, options_.stateHashEvery > 0 ? options_.stateHashEvery : 60);
    std::string error;
    if (!recorder_->Open(options_.record,
                         {seed, digest, options_.screenWidth, options_.screenHeight}, &error))
      throw StartFailure(options_.record, "recording", error);
    engine::Log::Info("recording into " + options_.record);
  }
  if (player_)
    engine::Log::Info("replaying " + options_.replay + ": " +
                      std::to_string(player_->Recording().frames.size()) + " frames");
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
  // A replay pauses and resumes where the recording did.
  if (!player_ && options_.pauseAt && !pausedByOptions_ && clock_ >= *options_.pauseAt - 1e-9) {
    pausedByOptions_ = true;
    engine_->SetPaused(true);
  }
  if (!player_ && options_.resumeAt && pausedByOptions_ && !resumedByOptions_ &&
      clock_ >= *options_.resumeAt - 1e-9) {
    resumedByOptions_ = true;
    engine_->SetPaused(false);
  }
  if (recorder_) recorder_->BeforeFrame();
  if (player_) player_->BeforeFrame();
  HandleWindowInput();
  if (liveReload_) liveReload_->Poll(WallSeconds());
  engine_->RunFrame();
  ++frames_;
  AfterFrameChecks();
  const engine::TimeState& t = engine_->GetTime();
  clock_ += t.deltaTime > 0 ? t.deltaTime : t.unscaledDeltaTime;
  output_.AfterFrame(clock_);
}

void GameApp::AfterFrameChecks() {
  if (recorder_) recorder_->AfterFrame();
  if (player_) player_->AfterFrame();
  if (options_.stateHashEvery > 0 && frames_ % options_.stateHashEvery == 0)
    engine::Log::Info("state hash at frame " + std::to_string(frames_) + ": " +
                      engine::StateHash::Hex(engine::StateHash::Of(*engine_)));
}

void GameApp::FinishRepeatableRun() {
  if (runFinished_) return;
  runFinished_ = true;
  if (recorder_) recordingOk_ = recorder_->Finish();
  if (player_) engine::Log::Info("replay done after " + std::to_string(frames_) + " frames");
  if (recorder_ || player_ || options_.stateHashEvery > 0)
    engine::Log::Info("state hash at the end, frame " + std::to_string(frames_) + ": " +
                      engine::StateHash::Hex(engine::StateHash::Of(*engine_)));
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
      // Every key reaches the scripts (not while replaying); F5 and F12 also do their
      // developer jobs here.
      if (!player_) engine::Input::FeedKey(e.key, e.kind == Kind::KeyDown);
      if (e.kind == Kind::KeyDown && e.key == engine::KeyCode::F12) output_.RequestScreenshot();
      if (e.kind == Kind::KeyDown && e.key == engine::KeyCode::F5) {
        if (liveReload_)
          liveReload_->ReloadNow();
        else
          engine::Log::Info("F5: no --watch folder, nothing to reload");
      }
    } else if (e.kind == Kind::FocusLost && !player_) {
      engine::Input::ReleaseAllKeys();
    }
  }
  if (!player_) engine::Input::FeedMouse(mouse_, mouseDown_);
}

bool GameApp::Done() const {
  if (player_ && player_->Done()) return true;
  if (options_.seconds && clock_ >= *options_.seconds - 1e-9) return true;
  if (options_.frames && frames_ >= *options_.frames) return true;
  return engine_->QuitRequested();
}

int GameApp::Run(const std::function<bool()>& stop) {
  try {
    while (!Done()) {
      if (stop && stop()) {
        engine::Log::Info("stop requested: pausing and quitting");
        FinishRepeatableRun();  // the end state is the last frame's, before the pause
        engine_->SetPaused(true);
        break;
      }
      Frame();
      // A bounded headless run (tests, benchmarks) goes as fast as it can; an open-ended one
      // is the game being played, so it keeps real time instead of spinning a core.
      // A replay headless goes as fast as headless frames go.
      if (!options_.headless || (!options_.seconds && !options_.frames && !player_)) Pace();
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("the frame loop stopped: ") + e.what());
    return 1;
  }
  FinishRepeatableRun();
  return output_.Finish() && recordingOk_ ? 0 : 1;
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

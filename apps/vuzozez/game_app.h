#pragma once
// The game's start-up and frame loop, shared by the executable and the end-to-end tests:
// package, platform paths, screen, settings, first scene, then frames with the optional
// pause and resume of the run options.
#include <functional>
#include <memory>
#include <string>

#include "error_screen.h"
#include "frame_output.h"
#include "live_reload.h"
#include "repeatable_run.h"
#include "run_options.h"
#include "sdk/ads/ad_card_view.h"
#include "warm_start.h"

namespace engine {
class Engine;
class FrameProfile;
class Package;
class TraceRecorder;
}  // namespace engine

namespace vuz {

class GameApp {
 public:
  explicit GameApp(RunOptions options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Opens the package, configures the platform, installs the settings and adds the first
  // scene. False when the input is unusable: StartFailureText() is then one line naming the file,
  // the place and the reason (for standard error), and nothing of the scene has woken.
  bool Start();
  const std::string& StartFailureText() const { return startFailure_; }

  // One frame, after applying a due pause or resume.
  void Frame();
  // Frames until the run options' seconds or frames are done, the game quits or `stop`
  // says so (which pauses the application first). The process exit code.
  int Run(const std::function<bool()>& stop);

  // Game time, and real time while game time stands still.
  double Clock() const { return clock_; }
  long FramesRun() const { return frames_; }
  engine::Engine& GetEngine() { return *engine_; }
  const engine::Package& GetPackage() const { return *package_; }

 private:
  void Boot();
  bool Done() const;
  void Pace();
  void HandleWindowInput();
  void StartProfile();
  // The scripts' start failed: the error screen in a window, the end of a headless run.
  void CheckStartFailure();
  void ReloadAfterFailure();

  WarmStart warm_;  // first, so that it starts before anything else and joins last
  RepeatableRun repeatable_;  // before the options: it reads a replay, whose screen they take
  RunOptions options_;
  std::unique_ptr<engine::Package> package_;  // outlives the engine that reads from it
  // The frame profile and its users, when asked for; they outlive the engine.
  std::unique_ptr<engine::FrameProfile> profile_;
  std::unique_ptr<class ProfileReporter> reporter_;
  std::unique_ptr<engine::TraceRecorder> trace_;
  std::unique_ptr<engine::Engine> engine_;
  FrameOutput output_;
  std::unique_ptr<LiveReload> liveReload_;
  vuz::AdCardView adCard_;
  std::string startFailure_;
  ErrorScreen errorScreen_;
  bool startFailed_ = false;
  // The mouse as the window reported it; a release in the same frame as its press waits a
  // frame, so a quick click is still a press and then a release.
  engine::Vec2 mouse_;
  bool mouseDown_ = false;
  bool releasePending_ = false;
  double clock_ = 0;
  long frames_ = 0;
  bool pausedByOptions_ = false;
  bool resumedByOptions_ = false;
  double nextFrameWall_ = 0;
};

}  // namespace vuz

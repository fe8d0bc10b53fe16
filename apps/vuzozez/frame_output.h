#pragma once
// Where the game's frames go: the window (drawn every frame, F12 writes a screenshot) and
// the screenshots the run options ask for. Headless, nothing is drawn (and no drawing library
// is touched) until a screenshot is due.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/view_fit.h"

namespace engine {
class FrameProfile;
}

namespace vuz {

struct FrameOutputOptions {
  bool window = false;
  float windowScale = 0;  // 0: fit the desktop, about half the game's screen
  bool vsync = true;
  bool debugGui = false;
  int gameWidth = 1080, gameHeight = 1920;
  std::string screenshot;  // written after the last frame
  std::optional<double> screenshotEvery;
  std::string screenshotDir;
  std::string f12Dir = "screenshots";  // where F12 writes its numbered screenshots
};

class FrameOutput {
 public:
  explicit FrameOutput(FrameOutputOptions options);
  ~FrameOutput();

  // Opens the window when one is asked for; false (logged) when it cannot be opened, and the
  // game goes on headless.
  bool Open();
  bool HasWindow() const { return window_ != nullptr; }

  // Window input since the last frame.
  std::vector<engine::DisplayEvent> PollEvents();
  // After a frame at game time `clock`: draws the window, writes due screenshots.
  void AfterFrame(double clock);
  // Drawn over every frame after the scene (the advert card).
  using Overlay = std::function<void(engine::Painter&, const engine::ViewFit&)>;
  void SetOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
  // The window's drawing then counts as the frame's render phase (not owned).
  void SetProfile(engine::FrameProfile* profile) { profile_ = profile; }
  // Asks for a screenshot of the next drawn window frame (F12), into `f12Dir`.
  void RequestScreenshot() { f12Pending_ = true; }
  void SetF12Folder(std::string folder) { options_.f12Dir = std::move(folder); }
  // After the last frame: the --screenshot file. False when it could not be written.
  bool Finish();

 private:
  engine::Display* Offscreen();
  void Draw(engine::Display& d);
  bool Shoot(engine::Display& d, const std::string& path);
  float Scale() const;

  FrameOutputOptions options_;
  std::unique_ptr<engine::Display> window_;
  std::unique_ptr<engine::Display> offscreen_;
  engine::FrameRenderer renderer_;
  Overlay overlay_;
  engine::FrameProfile* profile_ = nullptr;
  bool offscreenFailed_ = false;
  bool f12Pending_ = false;
  int f12Count_ = 0;
  int everyCount_ = 0;
  double nextEvery_ = 0;
};

}  // namespace vuz

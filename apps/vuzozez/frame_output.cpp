/*
 * Draws the game's frames into a window, an offscreen display or both, and saves some of them as
 * PNG files. AfterFrame serves the window first and then the timed screenshots; Finish writes the
 * closing one. Both displays go through the same Draw, and a picture is saved after drawing and
 * before Present. Until Open succeeds there is no window, and screenshots use the offscreen
 * display.
 */
#include "frame_output.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/log/log.h"
#include "engine/profile/frame_profile.h"

namespace vuz {
namespace {

std::string Numbered(const std::string& dir, const char* stem, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "%s-%04d.png", stem, n);
  return (std::filesystem::path(dir) / name).string();
}

}  // namespace

FrameOutput::FrameOutput(FrameOutputOptions options) : options_(std::move(options)) {
  renderer_.SetDrawGui(options_.debugGui);
}

FrameOutput::~FrameOutput() = default;

float FrameOutput::Scale() const {
  // A window scale of 0 has no desktop to fit offscreen, so half size is used: 1080 x 1920 becomes
  // 540 x 960.
  return options_.windowScale > 0 ? options_.windowScale : 0.5f;
}

bool FrameOutput::Open() {
  if (!options_.window) return true;
  engine::WindowOptions wo;
  wo.gameWidth = options_.gameWidth;
  wo.gameHeight = options_.gameHeight;
  wo.scale = options_.windowScale;
  wo.vsync = options_.vsync;
  std::string error;
  window_ = engine::OpenWindowDisplay(wo, &error);
  if (!window_) {
    engine::Log::Error(error + "; going on without a window");
    return false;
  }
  return true;
}

std::vector<engine::DisplayEvent> FrameOutput::PollEvents() {
  return window_ ? window_->PollEvents() : std::vector<engine::DisplayEvent>{};
}

engine::Display* FrameOutput::Offscreen() {
  // The display is opened once, by the first screenshot that needs it. The failure flag keeps
  // later screenshots from trying again and logging the same error each time.
  if (!offscreen_ && !offscreenFailed_) {
    int w = std::max(1, int(std::lround(options_.gameWidth * Scale())));
    int h = std::max(1, int(std::lround(options_.gameHeight * Scale())));
    std::string error;
    offscreen_ = engine::OpenOffscreenDisplay(w, h, &error);
    if (!offscreen_) {
      offscreenFailed_ = true;
      engine::Log::Error(error);
    }
  }
  return offscreen_.get();
}

void FrameOutput::Draw(engine::Display& d) {
  engine::Painter& p = d.GetPainter();
  renderer_.Draw(p, options_.gameWidth, options_.gameHeight);
  // The fit is worked out from this painter's own output size, because the window and the
  // offscreen display can differ in size.
  if (overlay_)
    overlay_(p, engine::ViewFit::Fit(options_.gameWidth, options_.gameHeight, p.OutputWidth(),
                                     p.OutputHeight()));
}

bool FrameOutput::Shoot(engine::Display& d, const std::string& path) {
  std::string error;
  if (!d.SavePng(path, &error)) {
    engine::Log::Error("screenshot " + path + " not written: " + error);
    return false;
  }
  engine::Log::Info("screenshot " + path);
  return true;
}

void FrameOutput::AfterFrame(double clock) {
  if (window_) {
    Draw(*window_);
    // Ended before the F12 shot, so that writing a PNG does not count as render time.
    if (profile_) profile_->EndPhase(engine::FramePhase::Render);
    if (f12Pending_) {
      f12Pending_ = false;
      // The game's own folder; numbers go on from earlier runs' shots.
      std::error_code ec;
      std::filesystem::create_directories(options_.f12Dir, ec);
      std::string path;
      // With vuzozez-0001.png and vuzozez-0002.png already there, the first shot of a run becomes
      // vuzozez-0003.png.
      do path = Numbered(options_.f12Dir, "vuzozez", ++f12Count_);
      while (std::filesystem::exists(path, ec) && f12Count_ < 100000);
      Shoot(*window_, path);
    }
    window_->Present();
  }
  // The due time starts at 0, so the first frame is shot; the 1e-9 absorbs rounding in the summed
  // clock. Due times that a long frame jumped over are dropped: with an interval of 0.5, a shot
  // due at 0.5 and the clock at 1.7, one picture is written and the next is due at 2.0.
  if (options_.screenshotEvery && clock >= nextEvery_ - 1e-9) {
    while (nextEvery_ <= clock + 1e-9) nextEvery_ += *options_.screenshotEvery;
    if (engine::Display* d = Offscreen()) {
      Draw(*d);
      d->Present();
      std::error_code ec;
      std::filesystem::create_directories(options_.screenshotDir, ec);
      Shoot(*d, Numbered(options_.screenshotDir, "shot", ++everyCount_));
    }
  }
}

bool FrameOutput::Finish() {
  if (options_.screenshot.empty()) return true;
  // In a window, the window's own pixels (its renderer may differ from the software one).
  engine::Display* d = window_ ? window_.get() : Offscreen();
  if (!d) return false;
  // Drawn anew, because AfterFrame has already presented the window's last frame, and the
  // offscreen display may not have been drawn to at all.
  Draw(*d);
  bool ok = Shoot(*d, options_.screenshot);
  d->Present();
  return ok;
}

}  // namespace vuz

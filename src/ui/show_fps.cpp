/*
 * Update counts frames and, once more than UpdateInterval seconds have passed, turns the count
 * into a rate, which OnGUI draws until the next one is ready. Start opens the first counting
 * window and sets the font.
 */
#include "ui/show_fps.h"

#include <cstdio>

#include "engine/core/component_registry.h"
#include "engine/loop/time.h"
#include "engine/platform/screen.h"

namespace vuz {

void ShowFPS::Start() {
  _lastInterval = float(engine::Time::RealtimeSinceStartup());
  _frames = 0;
  fontStyle = engine::GUIStyle{40, {1, 1, 1, 1}};
}

void ShowFPS::Update() {
  ++_frames;
  float now = float(engine::Time::RealtimeSinceStartup());
  if (now > _lastInterval + UpdateInterval) {
    // Divides by the time that really passed, not by UpdateInterval: 31 frames in 0.52 s give
    // 59.62.
    _fps = float(_frames) / (now - _lastInterval);
    _frames = 0;
    _lastInterval = now;
  }
}

std::string ShowFPS::LabelText(float fps) {
  char buf[64];
  // snprintf follows the C locale's point unless a program changes LC_NUMERIC; the game never does.
  std::snprintf(buf, sizeof buf, "FPS:%.2f", double(fps));
  return buf;
}

// The 100 is half the label's width of 200: a screen 1920 wide puts x at 960 - 100 = 860.
engine::Rect ShowFPS::LabelRect() {
  return {float(engine::Screen::Width() / 2 - 100), 20, 200, 200};
}

void ShowFPS::OnGUI() {
  engine::GUI::Label(LabelRect(), LabelText(_fps), fontStyle);
}

VUZ_REGISTER_COMPONENT(ShowFPS, engine::Component) {
  c.Field("UpdateInterval", &ShowFPS::UpdateInterval);
}

}  // namespace vuz

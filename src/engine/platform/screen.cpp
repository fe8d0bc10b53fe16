/*
 * Holds one process-wide record of the screen size and sleep time-out, which the static getters
 * and setters read and write.
 */
#include "engine/platform/screen.h"

namespace engine {
namespace {
struct ScreenState {
  int width = 1080;
  int height = 1920;
  int sleepTimeout = SleepTimeout::SystemSetting;
};
ScreenState& TheScreen() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::Width() {
  return TheScreen().width;
}
int Screen::Height() {
  return TheScreen().height;
}
void Screen::SetSize(int width, int height) {
  // A call with either side zero or negative changes nothing: SetSize(800, 0) keeps both old
  // values.
  if (width > 0 && height > 0) {
    TheScreen().width = width;
    TheScreen().height = height;
  }
}
int Screen::GetSleepTimeout() {
  return TheScreen().sleepTimeout;
}
void Screen::SetSleepTimeout(int value) {
  TheScreen().sleepTimeout = value;
}

}  // namespace engine

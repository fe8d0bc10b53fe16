/*
 * Keeps the screen size and sleep time-out in one process-wide state, created on first use.
 */
#include "engine/platform/screen.h"

namespace engine {
namespace {
struct ScreenState {
  int width = 1080;
  int height = 1920;
  int sleepTimeout = SleepTimeout::SystemSetting;
};
ScreenState& S() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::Width() {
  return S().width;
}
int Screen::Height() {
  return S().height;
}
void Screen::SetSize(int width, int height) {
  // A size with either side zero or negative is ignored whole, so SetSize(0, 500) changes neither
  // value.
  if (width > 0 && height > 0) {
    S().width = width;
    S().height = height;
  }
}
int Screen::GetSleepTimeout() {
  return S().sleepTimeout;
}
void Screen::SetSleepTimeout(int value) {
  S().sleepTimeout = value;
}

}  // namespace engine

#pragma once
// Screen size and sleep time-out (touch settings live with the input).
#include "engine/input/input.h"

namespace engine {

namespace SleepTimeout {
constexpr int NeverSleep = -1;
constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

class Screen {
 public:
  static int Width();
  static int Height();
  static void SetSize(int width, int height);  // 1080 x 1920 until set
  static int GetSleepTimeout();
  static void SetSleepTimeout(int value);
};

}  // namespace engine

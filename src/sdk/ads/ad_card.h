#pragma once
// What the full-screen advert card shows while the stand-in plays an advert: a window draws
// it from this state (headless runs only keep it).
#include <string>

namespace vuz {

struct AdCard {
  bool showing = false;
  std::string kind;           // "rewarded" or "interstitial"
  double secondsLeft = 0;     // the countdown to the end of the video
  bool closeVisible = false;  // the close button, once the video has ended
};

}  // namespace vuz

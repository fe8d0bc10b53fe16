#pragma once
// The second pause rule of gameplay, beside AdPause: the main scene is suspended while a
// live MainControl has IsSuspendGame set. Without a controller nothing is suspended.
namespace vuz {

class SceneSuspension {
 public:
  static bool IsSuspended();
  // Either an advert plays (AdPause) or the main scene is suspended.
  static bool ShouldSkipStep();
};

}  // namespace vuz

#pragma once
// The one pause rule of gameplay and relay steps: skip while an ad manager is alive and its
// isAdPlaying flag is set.
namespace vuz {

class AdPause {
 public:
  static bool ShouldSkipStep();
};

}  // namespace vuz

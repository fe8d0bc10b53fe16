#pragma once
// The loading screen of the boot: progress text, progress bar and a three-frame animation.
// Its parts are children found by name on every use: "TextProgress", "ImgProgress" and
// "LoadAnimation/1" to "LoadAnimation/3".
#include <string>

#include "engine/core/component.h"
#include "engine/routine/routine.h"

namespace vuz {

class LoadingComponent : public engine::Component {
 public:
  static constexpr float kBarWidth = 411;
  static constexpr double kFrameSeconds = 0.3;

  void SetProgress(const std::string& txt);
  // Bar width nowIdx / totIdx of the full width; 0 when the ratio is undefined.
  void SetProgressImg(float nowIdx, float totIdx);
  void PlayAnimation();
  // Shows frame `idx` after one frame time, then starts the routine of the next frame.
  engine::Routine ExcPlayAnimation(int idx);
  void StopAnimation();
  void ShowLoading();
  void CloseLoading();

 private:
  engine::SceneObject* Part(const char* path) const;
};

}  // namespace vuz

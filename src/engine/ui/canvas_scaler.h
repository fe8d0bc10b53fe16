#pragma once
// Content scaling of a root canvas: with ScaleWithScreenSize the canvas is laid out at a
// reference resolution and drawn scaled to the screen, so a layout made for one phone fits
// others. MatchWidthOrHeight blends the width and height ratios (0 width, 1 height,
// logarithmically); Expand takes the smaller ratio (the whole reference area stays on screen
// and the canvas gains room on the longer side); Shrink takes the larger one.
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;  // ConstantPixelSize: screen pixels per canvas unit
  Vec2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;

  // Screen pixels per canvas unit for a screen of this size.
  float FactorFor(int screenWidth, int screenHeight) const;

  void OnEnable() override;
  void OnDisable() override;
  // A screen that changed size, or changed settings, lay the canvas out again.
  void Update() override;

 private:
  void Apply();
  int appliedWidth_ = 0, appliedHeight_ = 0;
};

}  // namespace engine

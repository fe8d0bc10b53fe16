#pragma once
// A frames-per-second counter drawn with the debug GUI at the top of the screen.
#include "engine/core/component.h"
#include "engine/gui/gui.h"

namespace vuz {

class ShowFPS : public engine::Component {
 public:
  void Start() override;
  void Update() override;
  void OnGUI() override;
  // "FPS:" and the rate with two decimals, always with a point.
  static std::string LabelText(float fps);
  // Centred: x is half the screen width (integer halving) less 100.
  static engine::Rect LabelRect();

  float UpdateInterval = 0.5f;
  float _lastInterval = 0;
  int _frames = 0;
  float _fps = 0;
  engine::GUIStyle fontStyle;
};

}  // namespace vuz

#pragma once
// The game's screen fitted into an output of another size: uniform scale, centred, with bars
// where the aspect differs. Game units have their origin bottom left, y up; output pixels top
// left, y down.
#include "engine/math/vec.h"

namespace engine {

struct ViewFit {
  int gameWidth = 1080, gameHeight = 1920;
  float scale = 1;
  float offsetX = 0, offsetY = 0;

  static ViewFit Fit(int gameWidth, int gameHeight, int outputWidth, int outputHeight);
  Vec2 ToOutput(Vec2 game) const {
    return {offsetX + game.x * scale, offsetY + (gameHeight - game.y) * scale};
  }
  Vec2 ToGame(Vec2 output) const {
    return {(output.x - offsetX) / scale, gameHeight - (output.y - offsetY) / scale};
  }
  // The game's area in output pixels.
  Rect Area() const { return {offsetX, offsetY, gameWidth * scale, gameHeight * scale}; }
};

}  // namespace engine

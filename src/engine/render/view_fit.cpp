/*
 * Scales by the tighter axis and splits the leftover output space evenly.
 */
#include "engine/render/view_fit.h"

#include <algorithm>

namespace engine {

ViewFit ViewFit::Fit(int gameWidth, int gameHeight, int outputWidth, int outputHeight) {
  ViewFit f;
  f.gameWidth = std::max(gameWidth, 1);
  f.gameHeight = std::max(gameHeight, 1);
  // Fitting 1080x1920 into 1920x1080 picks 0.5625, the height ratio, and leaves 656.25 pixels at
  // each side.
  f.scale = std::min(float(std::max(outputWidth, 1)) / f.gameWidth,
                     float(std::max(outputHeight, 1)) / f.gameHeight);
  f.offsetX = (outputWidth - f.gameWidth * f.scale) / 2;
  f.offsetY = (outputHeight - f.gameHeight * f.scale) / 2;
  return f;
}

}  // namespace engine

#pragma once
// The game's sprites, drawn from shapes and gradients. Light or white where the game tints
// them by the image colour (blocks, buttons), coloured where they keep their own.
#include <functional>
#include <string>
#include <vector>

#include "raster.h"

namespace artgen {

struct SpriteArt {
  std::string name;  // file name without ".png"
  int width, height;
  std::function<void(Raster&)> draw;
};

const std::vector<SpriteArt>& Sprites();

}  // namespace artgen

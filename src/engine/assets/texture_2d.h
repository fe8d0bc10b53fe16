#pragma once
// A decoded image: RGBA8 pixels, rows top to bottom, no padding.
#include "engine/assets/asset.h"

namespace engine {

class Texture2D : public Asset {
 public:
  // The largest image taken: a side, and all its pixels. Larger ones are refused.
  static constexpr int kMaxSide = 16384;
  static constexpr size_t kMaxPixels = size_t(1) << 25;
  // Throws std::invalid_argument for a size beyond the limits or pixels that do not fill it.
  Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba);
  // Decodes PNG bytes; nullptr with `error` set when they are not a readable image.
  static std::unique_ptr<Texture2D> Decode(std::string name, const std::vector<uint8_t>& bytes,
                                           std::string* error);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return rgba_; }

 private:
  int width_, height_;
  std::vector<uint8_t> rgba_;
};

}  // namespace engine

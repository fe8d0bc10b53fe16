#pragma once
// An RGBA image being painted with anti-aliased shapes given as signed distance functions.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};

Rgba Mix(Rgba a, Rgba b, float t);

class Raster {
 public:
  Raster(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Paints where `distance` (pixels, negative inside) is below zero, with a one-pixel soft
  // edge; `colour` is asked per pixel (x, y from the top left, in pixels).
  void Paint(const std::function<float(float x, float y)>& distance,
             const std::function<Rgba(float x, float y)>& colour);
  // 8-bit RGBA, straight alpha, rows top to bottom.
  std::vector<uint8_t> Bytes() const;

 private:
  int width_, height_;
  std::vector<Rgba> pixels_;  // premultiplied
};

}  // namespace artgen

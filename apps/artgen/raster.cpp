/*
 * Collects painted shapes in a float image and turns it into 8-bit pixels at the end. Paint blends
 * each shape over what is already there, so the order of calls decides what lies on top. Pixels
 * stay premultiplied until Bytes divides the alpha out again.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace artgen {

Rgba Mix(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Raster::Raster(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * height, Rgba{0, 0, 0, 0}) {}

void Raster::Paint(const std::function<float(float, float)>& distance,
                   const std::function<Rgba(float, float)>& colour) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Samples at the pixel's centre. Distance -0.5 or less gives coverage 1, 0 gives 0.5, and
      // 0.5 or more gives 0.
      float px = x + 0.5f, py = y + 0.5f;
      float coverage = std::clamp(0.5f - distance(px, py), 0.f, 1.f);
      if (coverage <= 0) continue;
      Rgba c = colour(px, py);
      float a = c.a * coverage;
      Rgba& d = pixels_[size_t(y) * width_ + x];
      d.r = c.r * a + d.r * (1 - a);
      d.g = c.g * a + d.g * (1 - a);
      d.b = c.b * a + d.b * (1 - a);
      d.a = a + d.a * (1 - a);
    }
}

std::vector<uint8_t> Raster::Bytes() const {
  std::vector<uint8_t> out(pixels_.size() * 4);
  auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Rgba& p = pixels_[i];
    // Half-transparent white is stored as 0.5 in all channels and comes out as 255, 255, 255, 128.
    // Fully clear pixels divide by 1 to avoid 0/0.
    float a = p.a > 0 ? p.a : 1;
    out[i * 4] = byte(p.r / a);
    out[i * 4 + 1] = byte(p.g / a);
    out[i * 4 + 2] = byte(p.b / a);
    out[i * 4 + 3] = byte(p.a);
  }
  return out;
}

}  // namespace artgen

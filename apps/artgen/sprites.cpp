/*
 * Paints each sprite as a stack of shapes on a Raster, back to front, so the order of the Paint
 * calls is the layering. A drawing function takes its measures from the raster's size and passes a
 * distance function that picks the pixels and a colour function that fills them. SoftShadow and
 * Outline reuse a shape's own distance function, so shadow and rim follow its form. Sprites lists
 * the functions with the sizes their rasters should have; several margins are fixed pixel counts
 * tuned to those sizes.
 */
#include "sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "shapes.h"

namespace artgen {
namespace {

// The gradient spans the whole raster, not the shape, so a shape with a margin shows only the
// middle part of it.
Rgba Vertical(Rgba top, Rgba bottom, float y, float height) {
  return Mix(top, bottom, y / height);
}

// A soft shadow under a shape: `distance` grown by `spread` pixels, fading out across it,
// drawn `dy` pixels lower.
void SoftShadow(Raster& r, const std::function<float(float, float)>& distance, float spread,
                float dy, float alpha) {
  // Subtracting the spread grows the shape, and sampling dy pixels higher moves it down.
  r.Paint([&](float x, float y) { return distance(x, y - dy) - spread; },
          [&](float x, float y) {
            float d = distance(x, y - dy);
            // Full strength up to 2 pixels inside the edge, gone at spread - 2 outside. With
            // spread 7, a pixel 1.5 outside gives k = 0.5, and squaring leaves a quarter of alpha.
            float k = std::clamp(1 - (d + 2) / spread, 0.f, 1.f);
            return Rgba{0, 0, 0, alpha * k * k};
          });
}

// A ring `width` pixels wide along a shape's edge.
void Outline(Raster& r, const std::function<float(float, float)>& distance, float width,
             Rgba colour) {
  // Negative for distances between -width and 0, so the ring lies wholly inside the edge and does
  // not enlarge the shape.
  r.Paint([&](float x, float y) { return std::fabs(distance(x, y) + width / 2) - width / 2; },
          [&](float, float) { return colour; });
}

void Block(Raster& r) {
  float w = float(r.Width()), h = float(r.Height());
  // Sits 3 pixels high to leave room for the shadow. At 128 the body ends at y = 61 + 55 = 116,
  // and the shadow's 7 of spread and 5 of drop reach exactly 128.
  Point c{w / 2, h / 2 - 3};
  auto body = [&](float x, float y) {
    return RoundedBoxDistance(x, y, c, w / 2 - 8, h / 2 - 9, 20);
  };
  SoftShadow(r, body, 7, 5, 0.55f);
  r.Paint(body, [&](float, float y) {
    return Vertical({1, 1, 1, 1}, {0.68f, 0.68f, 0.74f, 1}, y, h);
  });
  // A lighter band along the top, as if lit from above, and a dark rim.
  r.Paint(
      [&](float x, float y) {
        return RoundedBoxDistance(x, y, {c.x, 26}, w / 2 - 20, 8, 8);
      },
      [](float, float) {
        return Rgba{1, 1, 1, 0.55f};
      });
  Outline(r, body, 3, {0.25f, 0.25f, 0.35f, 0.8f});
}

void Bullet(Raster& r) {
  float s = float(r.Width());
  Point c{s / 2, s / 2};
  r.Paint([&](float x, float y) { return CircleDistance(x, y, c, s / 2 - 1); },
          [&](float x, float y) {
            // 0 at the centre and close to 1 at the rim, so the colour runs from near white to a
            // slightly transparent orange.
            float d = std::hypot(x - c.x, y - c.y) / (s / 2);
            return Mix({1, 1, 0.9f, 1}, {1, 0.75f, 0.2f, 0.9f}, d);
          });
}

void Particle(Raster& r) {
  float s = float(r.Width());
  Point c{s / 2, s / 2};
  r.Paint([&](float x, float y) { return CircleDistance(x, y, c, s / 2); },
          [&](float x, float y) {
            float d = std::hypot(x - c.x, y - c.y) / (s / 2);
            // Fades in alpha alone: 0.75 at half the radius and 0 at the rim, so no edge shows.
            // The max covers soft-edge pixels just past the radius, where the value would turn
            // negative.
            return Rgba{1, 1, 1, std::max(0.f, 1 - d * d)};
          });
}

void Coin(Raster& r) {
  float s = float(r.Width());
  Point c{s / 2, s / 2};
  r.Paint([&](float x, float y) { return CircleDistance(x, y, c, s / 2 - 1); },
          [&](float, float y) {
            return Vertical({1, 0.86f, 0.3f, 1}, {0.85f, 0.55f, 0.05f, 1}, y, s);
          });
  // The absolute distance to a circle less 2 gives a ring 4 pixels wide, centred on that circle.
  r.Paint([&](float x, float y) { return std::fabs(CircleDistance(x, y, c, s * 0.32f)) - 2; },
          [](float, float) {
            return Rgba{1, 0.95f, 0.6f, 0.9f};
          });
}

void Star(Raster& r) {
  float s = float(r.Width());
  // Computed once here, since the distance function below runs for many pixels.
  auto pts = StarPoints({s / 2, s / 2 + 2}, s / 2 - 1, s * 0.21f, 5);
  r.Paint([&](float x, float y) { return PolygonDistance(x, y, pts); },
          [&](float, float y) {
            return Vertical({1, 1, 0.55f, 1}, {1, 0.7f, 0.1f, 1}, y, s);
          });
}

void TurretBase(Raster& r) {
  float w = float(r.Width()), h = float(r.Height());
  r.Paint(
      [&](float x, float y) {
        // Centred on the bottom edge, so only the upper half is in the picture: at 240 by 120 both
        // radii are 118, a half disc.
        return EllipseDistance(x, y, {w / 2, h}, w / 2 - 2, h - 2);
      },
      [&](float, float y) {
        return Vertical({0.55f, 0.65f, 0.8f, 1}, {0.2f, 0.25f, 0.35f, 1}, y, h);
      });
}

void TurretBarrel(Raster& r) {
  float w = float(r.Width()), h = float(r.Height());
  r.Paint(
      [&](float x, float y) {
        return RoundedBoxDistance(x, y, {w / 2, h / 2}, w / 2 - 1, h / 2 - 1, 10);
      },
      [&](float x, float) {
        // 0 on the long axis and 1 at the sides, which shades the flat box like a cylinder.
        float t = std::fabs(x - w / 2) / (w / 2);
        return Mix({0.85f, 0.9f, 1, 1}, {0.35f, 0.4f, 0.5f, 1}, t);
      });
}

void Ufo(Raster& r) {
  float w = float(r.Width()), h = float(r.Height());
  r.Paint(
      [&](float x, float y) {
        // The dome comes first so that the hull covers its lower part: at height 110 the dome
        // reaches down to about 85, while the hull starts near 51.
        return EllipseDistance(x, y, {w / 2, h * 0.45f}, w * 0.2f, h * 0.32f);
      },
      [](float, float) {
        return Rgba{0.6f, 0.95f, 1, 0.85f};
      });
  r.Paint(
      [&](float x, float y) {
        return EllipseDistance(x, y, {w / 2, h * 0.66f}, w / 2 - 2, h * 0.2f);
      },
      [&](float, float y) {
        return Vertical({0.85f, 0.85f, 0.95f, 1}, {0.45f, 0.45f, 0.6f, 1}, y, h);
      });
  // Five lamps evenly spaced about the middle: at width 200 they stand at x = 36, 68, 100, 132 and
  // 164.
  for (int i = -2; i <= 2; ++i)
    r.Paint(
        [&](float x, float y) {
          return CircleDistance(x, y, {w / 2 + i * w * 0.16f, h * 0.68f}, 5);
        },
        [](float, float) {
          return Rgba{1, 0.9f, 0.3f, 1};
        });
}

void Button(Raster& r) {
  float w = float(r.Width()), h = float(r.Height());
  auto body = [&](float x, float y) {
    // Raised by 3 pixels for the shadow: at height 120 the body ends at 108, and 7 of spread plus
    // 4 of drop reach 119, still inside.
    return RoundedBoxDistance(x, y, {w / 2, h / 2 - 3}, w / 2 - 8, h / 2 - 9, h * 0.3f);
  };
  SoftShadow(r, body, 7, 4, 0.5f);
  r.Paint(body, [&](float, float y) {
    return Vertical({1, 1, 1, 1}, {0.72f, 0.72f, 0.78f, 1}, y, h);
  });
  // A gloss over the upper half and a thin dark rim.
  r.Paint(
      [&](float x, float y) {
        // At height 120 this covers y = 19.2 to 52.8, above the body's middle at 57.
        return RoundedBoxDistance(x, y, {w / 2, h * 0.3f}, w / 2 - 22, h * 0.14f, h * 0.12f);
      },
      [](float, float) {
        return Rgba{1, 1, 1, 0.35f};
      });
  Outline(r, body, 3, {0.2f, 0.2f, 0.3f, 0.7f});
}

void Panel(Raster& r) {
  float w = float(r.Width()), h = float(r.Height());
  r.Paint(
      [&](float x, float y) {
        return RoundedBoxDistance(x, y, {w / 2, h / 2}, w / 2 - 2, h / 2 - 2, 36);
      },
      [&](float, float y) {
        return Vertical({0.2f, 0.24f, 0.38f, 0.97f}, {0.1f, 0.12f, 0.2f, 0.97f}, y, h);
      });
  r.Paint(
      [&](float x, float y) {
        return std::fabs(RoundedBoxDistance(x, y, {w / 2, h / 2}, w / 2 - 8, h / 2 - 8, 30)) - 2.5f;
      },
      [](float, float) {
        return Rgba{0.55f, 0.65f, 1, 0.8f};
      });
}

// Night sky with depth: a glow high up, faint far stars and brighter near ones, and a
// darker floor at the bottom.
void Background(Raster& r) {
  float w = float(r.Width()), h = float(r.Height());
  r.Paint(
      [&](float x, float y) {
        // The half sizes are the full width and height, so the box reaches well past the image and
        // its soft edge never shows.
        return RoundedBoxDistance(x, y, {w / 2, h / 2}, w, h, 0);
      },
      [&](float x, float y) {
        Rgba sky = Vertical({0.17f, 0.12f, 0.32f, 1}, {0.04f, 0.05f, 0.12f, 1}, y, h);
        // A bell-shaped glow centred at 0.7 of the width and 0.18 of the height, where the sky
        // takes 35 percent of the violet.
        float glow = std::exp(-(std::pow((x - w * 0.7f) / (w * 0.5f), 2.f) +
                                std::pow((y - h * 0.18f) / (h * 0.16f), 2.f)));
        return Mix(sky, {0.35f, 0.2f, 0.5f, 1}, 0.35f * glow);
      });
  uint32_t seed = 12345;  // a fixed sequence: the same picture every build
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  };
  for (int i = 0; i < 70; ++i) {
    // Braces evaluate from left to right, so x takes the first number and y the second. Function
    // arguments would leave that order to the compiler and could change the picture.
    Point p{next() * w, next() * h * 0.85f};
    // Every seventh star is a near one, 10 of the 70.
    bool near = i % 7 == 0;
    float radius = near ? 1.4f : 0.7f;
    // Stars dim towards the horizon: a near one goes from 0.7 at the top to about 0.1 at the
    // lowest place, 0.85 of the height.
    float alpha = (near ? 0.7f : 0.3f) * (1 - p.y / h);
    r.Paint([&](float x, float y) { return CircleDistance(x, y, p, radius); },
            [&](float, float) {
              return Rgba{0.85f, 0.9f, 1, alpha};
            });
  }
  r.Paint(
      [&](float x, float y) {
        // Centred on the bottom edge, so the visible part starts at 0.88 of the height, where t is
        // 0 and the darkening begins without a seam.
        return RoundedBoxDistance(x, y, {w / 2, h}, w, h * 0.12f, 0);
      },
      [&](float, float y) {
        float t = std::clamp((y - h * 0.88f) / (h * 0.12f), 0.f, 1.f);
        return Rgba{0.02f, 0.02f, 0.06f, 0.6f * t};
      });
}

}  // namespace

const std::vector<SpriteArt>& Sprites() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<SpriteArt> all = {
      {"block", 128, 128, Block},
      {"bullet", 32, 32, Bullet},
      {"particle", 32, 32, Particle},
      {"coin", 64, 64, Coin},
      {"star", 64, 64, Star},
      {"turret_base", 240, 120, TurretBase},
      {"turret_barrel", 48, 170, TurretBarrel},
      {"ufo", 200, 110, Ufo},
      {"button", 420, 120, Button},
      {"panel", 900, 1100, Panel},
      {"background", 270, 480, Background},
  };
  return all;
}

}  // namespace artgen

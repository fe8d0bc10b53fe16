/*
 * Draws each sprite by painting a few distance shapes onto a blank raster, later ones over earlier
 * ones. Shapes are mostly placed relative to the raster's size, which comes from the table in
 * Sprites, while some insets, radii and line widths are fixed pixel counts. The colour callbacks
 * shade by position, often through Vertical. Paint calls them before it returns, so they can
 * capture locals by reference.
 */
#include "sprites.h"

#include <cmath>

#include "shapes.h"

namespace artgen {
namespace {

// y is measured from the top of the image, not of the shape, so an inset shape shows slightly less
// than the full gradient.
Rgba Vertical(Rgba top, Rgba bottom, float y, float height) {
  return Mix(top, bottom, y / height);
}

void Block(Raster& r) {
  float w = float(r.Width()), h = float(r.Height());
  Point c{w / 2, h / 2};
  // The 2 pixel inset leaves room for the soft edge inside the image.
  r.Paint([&](float x, float y) { return RoundedBoxDistance(x, y, c, w / 2 - 2, h / 2 - 2, 18); },
          [&](float, float y) {
            return Vertical({1, 1, 1, 1}, {0.72f, 0.72f, 0.76f, 1}, y, h);
          });
  // A lighter band along the top, as if lit from above.
  r.Paint(
      [&](float x, float y) {
        // With radius equal to the half height, 8, the band is a pill. On the 128 pixel block it
        // spans x 14 to 114 and y 14 to 30.
        return RoundedBoxDistance(x, y, {c.x, 22}, w / 2 - 14, 8, 8);
      },
      [](float, float) {
        return Rgba{1, 1, 1, 0.55f};
      });
}

void Bullet(Raster& r) {
  float s = float(r.Width());
  Point c{s / 2, s / 2};
  r.Paint([&](float x, float y) { return CircleDistance(x, y, c, s / 2 - 1); },
          [&](float x, float y) {
            // d is 0 at the centre and close to 1 at the rim, so the colour runs outwards from
            // pale to orange.
            float d = std::hypot(x - c.x, y - c.y) / (s / 2);
            return Mix({1, 1, 0.9f, 1}, {1, 0.75f, 0.2f, 0.9f}, d);
          });
}

void Particle(Raster& r) {
  float s = float(r.Width());
  Point c{s / 2, s / 2};
  // Reaches the image border without an inset, since the alpha below has faded to nothing there.
  r.Paint([&](float x, float y) { return CircleDistance(x, y, c, s / 2); },
          [&](float x, float y) {
            float d = std::hypot(x - c.x, y - c.y) / (s / 2);
            // Falls off as a curve: halfway out the alpha is still 0.75. Pixels partly covered
            // just beyond the rim have d above 1, and the max keeps their alpha from going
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
  // The absolute distance turns the circle into a ring, 2 pixels to each side of its line. At size
  // 64 the radius is 20.48, so the ring covers 18.48 to 22.48.
  r.Paint([&](float x, float y) { return std::fabs(CircleDistance(x, y, c, s * 0.32f)) - 2; },
          [](float, float) {
            return Rgba{1, 0.95f, 0.6f, 0.9f};
          });
}

void Star(Raster& r) {
  float s = float(r.Width());
  // The centre sits 2 pixels low because a five-tipped star reaches further up than down. At size
  // 64 the top tip is at y 34 - 31 = 3.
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
        // Centred on the bottom edge, so only the upper half lands in the image, as a dome. At 240
        // by 120 both radii are 118, making a half circle.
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
        // Zero on the middle line and nearly 1 at the sides: light in the middle and dark at the
        // edges, which makes the barrel look round.
        float t = std::fabs(x - w / 2) / (w / 2);
        return Mix({0.85f, 0.9f, 1, 1}, {0.35f, 0.4f, 0.5f, 1}, t);
      });
}

void Ufo(Raster& r) {
  float w = float(r.Width()), h = float(r.Height());
  // The dome comes first so that the hull, painted next, covers its lower part. Swapping the two
  // would show the whole ellipse.
  r.Paint(
      [&](float x, float y) {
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
  for (int i = -2; i <= 2; ++i)
    r.Paint(
        [&](float x, float y) {
          // At 200 pixels wide the lights are 32 apart, at x 36, 68, 100, 132 and 164.
          return CircleDistance(x, y, {w / 2 + i * w * 0.16f, h * 0.68f}, 5);
        },
        [](float, float) {
          return Rgba{1, 0.9f, 0.3f, 1};
        });
}

void Button(Raster& r) {
  float w = float(r.Width()), h = float(r.Height());
  r.Paint(
      [&](float x, float y) {
        return RoundedBoxDistance(x, y, {w / 2, h / 2}, w / 2 - 2, h / 2 - 2, h * 0.3f);
      },
      [&](float, float y) {
        return Vertical({1, 1, 1, 1}, {0.75f, 0.75f, 0.8f, 1}, y, h);
      });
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
        // A 5 pixel outline whose line runs 8 pixels in from the image edge. Its radius 30 is the
        // body's 36 less the 6 pixels between the two, so the corners stay parallel.
        return std::fabs(RoundedBoxDistance(x, y, {w / 2, h / 2}, w / 2 - 8, h / 2 - 8, 30)) - 2.5f;
      },
      [](float, float) {
        return Rgba{0.55f, 0.65f, 1, 0.8f};
      });
}

void Background(Raster& r) {
  float w = float(r.Width()), h = float(r.Height());
  r.Paint(
      [&](float x, float y) {
        // The half sizes are the full width and height, so the box reaches well past the image and
        // each pixel is fully covered.
        return RoundedBoxDistance(x, y, {w / 2, h / 2}, w, h, 0);
      },
      [&](float, float y) {
        return Vertical({0.16f, 0.12f, 0.3f, 1}, {0.04f, 0.05f, 0.12f, 1}, y, h);
      });
}

}  // namespace

// Built once, on the first call. Width and height set the raster handed to the draw function, so
// changing them rescales the relative parts but not the fixed pixel insets.
const std::vector<SpriteArt>& Sprites() {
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
      {"background", 54, 480, Background},
  };
  return all;
}

}  // namespace artgen

/*
 * Computes how far a point lies from a shape's edge, negative inside, which Raster::Paint turns
 * into coverage. The functions keep no state, so sprites can combine the results, for example
 * fabs(d) - 2 for an outline.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace artgen {

float CircleDistance(float x, float y, Point c, float r) {
  return std::hypot(x - c.x, y - c.y) - r;
}

float EllipseDistance(float x, float y, Point c, float rx, float ry) {
  // Scaled circle: close enough to the true distance for soft edges of gentle ellipses.
  float k = std::min(rx, ry);
  return (std::hypot((x - c.x) / rx, (y - c.y) / ry) - 1) * k;
}

float RoundedBoxDistance(float x, float y, Point c, float hx, float hy, float r) {
  // Measures from the box shrunk by r, then subtracts r. With hx 10 and r 3, a point 12 right of
  // the centre has qx 5, giving 5 - 3 = 2.
  float qx = std::fabs(x - c.x) - (hx - r), qy = std::fabs(y - c.y) - (hy - r);
  float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
  return outside + std::min(std::max(qx, qy), 0.f) - r;
}

float PolygonDistance(float x, float y, const std::vector<Point>& p) {
  float best = 1e9f;
  bool inside = false;
  // Starting j at the last point includes the closing edge.
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    Point a = p[j], b = p[i];
    float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
    float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
    best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
    // The division is reached only when the edge's ends lie on different sides of y, so ey is not
    // zero.
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey) inside = !inside;
  }
  return inside ? -best : best;
}

std::vector<Point> StarPoints(Point c, float outer, float inner, int tips) {
  std::vector<Point> out;
  for (int i = 0; i < tips * 2; ++i) {
    // Starts at -90 degrees, which is up because y grows downwards. Five tips make ten points, 36
    // degrees apart.
    float angle = float(M_PI) * i / tips - float(M_PI) / 2;
    float r = i % 2 ? inner : outer;
    out.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
  }
  return out;
}

}  // namespace artgen

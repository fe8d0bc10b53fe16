#pragma once
// Signed distances (pixels, negative inside) of the shapes the sprites are made of.
#include <vector>

namespace artgen {

struct Point {
  float x, y;
};

float CircleDistance(float x, float y, Point centre, float radius);
float EllipseDistance(float x, float y, Point centre, float rx, float ry);
// A box of half sizes hx, hy with corners rounded by r.
float RoundedBoxDistance(float x, float y, Point centre, float hx, float hy, float r);
// A closed polygon (any winding); exact distance to its edges, sign by even-odd rule.
float PolygonDistance(float x, float y, const std::vector<Point>& points);
// The points of a star with `tips` tips.
std::vector<Point> StarPoints(Point centre, float outer, float inner, int tips);

}  // namespace artgen

/*
 * Maps element and world points to output pixels, with every path ending in the view fit; without
 * a canvas, world x and y count as game pixels.
 */
#include "engine/render/canvas_space.h"

#include "engine/core/ui_transform.h"

namespace engine {

Vec2 CanvasSpace::ToOutput(const Transform& t, Vec2 local) const {
  return WorldToOutput(t.TransformPoint(local));
}

Vec2 CanvasSpace::WorldToOutput(Vec3 world) const {
  Vec2 game = world.xy();
  if (canvas_) {
    Vec3 c = canvas_->InverseTransformPoint(world);
    Rect r = canvas_->GetRect();
    // Measured from the rectangle's corner: with r.x = -540 and one pixel per unit, c.x = 0 lands
    // at 540.
    game = {(c.x - r.x) * pixelsPerUnit_, (c.y - r.y) * pixelsPerUnit_};
  }
  return fit_.ToOutput(game);
}

void CanvasSpace::Corners(const Transform& t, Rect r, Vec2 (&out)[4]) const {
  out[0] = ToOutput(t, {r.x, r.y + r.height});
  out[1] = ToOutput(t, {r.x + r.width, r.y + r.height});
  out[2] = ToOutput(t, {r.x + r.width, r.y});
  out[3] = ToOutput(t, {r.x, r.y});
}

}  // namespace engine

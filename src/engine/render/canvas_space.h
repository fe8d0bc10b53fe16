#pragma once
// From a UI element's local coordinates to output pixels: through the world, into the
// outermost canvas (whose rectangle is the game's screen, `pixelsPerUnit` screen pixels per
// canvas unit), then the view fit.
#include "engine/math/vec.h"
#include "engine/render/view_fit.h"

namespace engine {

class Transform;
class UiTransform;

class CanvasSpace {
 public:
  CanvasSpace(const UiTransform* canvas, const ViewFit& fit, float pixelsPerUnit = 1)
      : canvas_(canvas), fit_(fit), pixelsPerUnit_(pixelsPerUnit) {}
  Vec2 ToOutput(const Transform& t, Vec2 local) const;
  Vec2 WorldToOutput(Vec3 world) const;
  // The four corners of a local rectangle: top left, top right, bottom right, bottom left.
  void Corners(const Transform& t, Rect local, Vec2 (&out)[4]) const;
  const ViewFit& Fit() const { return fit_; }
  // Output pixels per canvas unit.
  float OutputScale() const { return fit_.scale * pixelsPerUnit_; }

 private:
  const UiTransform* canvas_;
  ViewFit fit_;
  float pixelsPerUnit_;
};

}  // namespace engine

#pragma once
// From a UI element's local coordinates to output pixels: through the world, into the
// outermost canvas (whose rectangle is the game's screen), then the view fit.
#include "engine/math/vec.h"
#include "engine/render/view_fit.h"

namespace engine {

class Transform;
class UiTransform;

class CanvasSpace {
 public:
  CanvasSpace(const UiTransform* canvas, const ViewFit& fit) : canvas_(canvas), fit_(fit) {}
  Vec2 ToOutput(const Transform& t, Vec2 local) const;
  // The four corners of a local rectangle: top left, top right, bottom right, bottom left.
  void Corners(const Transform& t, Rect local, Vec2 (&out)[4]) const;
  const ViewFit& Fit() const { return fit_; }

 private:
  const UiTransform* canvas_;
  ViewFit fit_;
};

}  // namespace engine

#pragma once
// A circle collider; its radius scales with the larger of the object's x and y scale.
#include "engine/physics/collider_2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

 protected:
  void BuildShape(Vec2 scale, ShapeSink& sink) const override;
};

}  // namespace engine

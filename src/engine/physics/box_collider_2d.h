#pragma once
// An axis-aligned (in the object's space) box collider of the given size.
#include "engine/physics/collider_2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

 protected:
  void BuildShape(Vec2 scale, ShapeSink& sink) const override;
};

}  // namespace engine

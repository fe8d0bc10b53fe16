/*
 * Keeps one row of 32 bits per layer, where a set bit means that the two layers meet, and answers
 * Box2D from it for each pair of fixtures.
 */
#include "engine/physics/layer_collision_filter.h"

#include <box2d/b2_fixture.h>

namespace engine {

void LayerCollisionFilter::Ignore(int a, int b, bool ignore) {
  if (ignore) {
    // Both rows must change because ShouldCollide reads just the first fixture's row: Ignore(2, 5,
    // true) clears bit 5 of row 2 and bit 2 of row 5.
    meets_[a] &= ~(uint32_t(1) << b);
    meets_[b] &= ~(uint32_t(1) << a);
  } else {
    meets_[a] |= uint32_t(1) << b;
    meets_[b] |= uint32_t(1) << a;
  }
}

bool LayerCollisionFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  return (meets_[a->GetFilterData().categoryBits & 31] >> (b->GetFilterData().categoryBits & 31)) &
         1u;
}

}  // namespace engine

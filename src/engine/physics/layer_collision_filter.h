#pragma once
// Which layers meet in the 2D world: by default every pair does. A fixture carries its
// object's layer (0-31) in its filter's category field, written when its collider attaches;
// this filter replaces Box2D's own category and mask test with the layer pairs.
#include <box2d/b2_world_callbacks.h>

#include <array>
#include <cstdint>

namespace engine {

class LayerCollisionFilter : public b2ContactFilter {
 public:
  static constexpr int kLayers = 32;

  LayerCollisionFilter() { meets_.fill(~uint32_t(0)); }

  // Both orders at once; layers outside 0-31 are refused by the caller.
  void Ignore(int a, int b, bool ignore);
  bool Ignored(int a, int b) const { return !((meets_[a] >> b) & 1u); }

  // The category value a fixture of an object on `layer` carries (out of range: 0).
  static uint16_t CategoryOf(int layer) {
    return layer >= 0 && layer < kLayers ? uint16_t(layer) : uint16_t(0);
  }

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

 private:
  std::array<uint32_t, kLayers> meets_;
};

}  // namespace engine

#pragma once
// The engine's one random generator, shared by every caller on any thread: reseeding it makes
// every later draw, anywhere, follow from that seed. Seeded from the system at start.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(int32_t seed);
  // min..max-1; min when the range is empty.
  static int Range(int min, int maxExclusive);
  // min..max, both included (either order).
  static float Range(float min, float max);
  // 0..1, both included.
  static float Value() { return Range(0.0f, 1.0f); }
};

}  // namespace engine

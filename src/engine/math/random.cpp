/*
 * Draws whole and fractional numbers from one process-wide Mersenne Twister whose state is changed
 * under its mutex.
 */
#include "engine/math/random.h"

#include <algorithm>
#include <mutex>
#include <random>

namespace engine {
namespace {

struct Source {
  std::mutex mutex;
  std::mt19937 gen{std::random_device{}()};
};
Source& TheSource() {
  static Source s;
  return s;
}

}  // namespace

void Random::InitState(int32_t seed) {
  auto& s = TheSource();
  std::lock_guard lock(s.mutex);
  s.gen.seed(static_cast<uint32_t>(seed));
}

int Random::Range(int min, int maxExclusive) {
  // An empty range returns before the generator is touched, so the seeded sequence does not
  // advance.
  if (min >= maxExclusive) return min;
  auto& s = TheSource();
  std::lock_guard lock(s.mutex);
  // In 64 bits, so that the full int range has no overflow.
  int64_t hi = int64_t(maxExclusive) - 1;
  return int(std::uniform_int_distribution<int64_t>(min, hi)(s.gen));
}

float Random::Range(float min, float max) {
  auto& s = TheSource();
  double u;
  {
    std::lock_guard lock(s.mutex);
    u = double(s.gen() - s.gen.min()) / double(s.gen.max() - s.gen.min());
  }
  float r = static_cast<float>(min + (double(max) - double(min)) * u);
  // Rounding to float may overstep a bound. The bounds are put in order because clamp requires low
  // before high, as in Range(5, 2).
  return std::clamp(r, std::min(min, max), std::max(min, max));
}

}  // namespace engine

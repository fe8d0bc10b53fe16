#include "gameplay/game_tools.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "engine/math/random.h"

namespace vuz {
namespace {

// float(v) floored, back in 64 bits. Floats at or above 2^63 saturate: the conversion
// itself would be undefined there.
int64_t ThroughFloat(int64_t val) {
  float f = std::floor(static_cast<float>(val));
  constexpr float kTwo63 = 9223372036854775808.0f;
  if (f >= kTwo63) return std::numeric_limits<int64_t>::max();
  if (f < -kTwo63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(f);
}

std::string FloorText(int64_t quotient) {
  // Quotients here are 1..9999: whole floats, printed without a point.
  return std::to_string(static_cast<int64_t>(std::floor(static_cast<float>(quotient))));
}

}  // namespace

std::array<std::string, 2> GameTools::UnitConvert(int64_t val) {
  int64_t v = ThroughFloat(val);
  struct Row {
    int64_t from, divisor;
    const char* unit;
  };
  static constexpr Row kRows[] = {{10000000000000000LL, 10000000000000000LL, "E"},
                                  {1000000000000LL, 1000000000000LL, "T"},
                                  {100000000LL, 100000000LL, "B"},
                                  {10000LL, 10000LL, "M"},
                                  {1000LL, 1000LL, "K"}};
  for (const Row& r : kRows)
    if (v >= r.from) return {FloorText(v / r.divisor), r.unit};
  return {std::to_string(v), ""};
}

float GameTools::division(int64_t a, int64_t b) {
  if (b == 0) return 0;
  // The one quotient that does not fit: 2^63, which a float holds exactly.
  if (a == std::numeric_limits<int64_t>::min() && b == -1) return 9223372036854775808.0f;
  return static_cast<float>(a / b);
}

std::string GameTools::addition(int64_t a, int64_t b) {
  return std::to_string(static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)));
}

std::vector<int32_t> GameTools::RandomFunction(int32_t count, int32_t minnum, int32_t maxnum) {
  if (count <= 0) return {};
  if (minnum < 0 || maxnum <= 0 || int64_t(count) > int64_t(maxnum) - minnum)
    throw std::out_of_range("GameTools.RandomFunction: count " + std::to_string(count) +
                            " does not fit in " + std::to_string(minnum) + ".." +
                            std::to_string(maxnum) + " (argument out of range)");
  // The partial shuffle of slots minnum..maxnum-1; only the slots it touches are stored.
  std::unordered_map<int32_t, int32_t> moved;
  auto slot = [&](int32_t i) {
    auto it = moved.find(i);
    return it == moved.end() ? i : it->second;
  };
  std::vector<int32_t> out;
  out.reserve(size_t(count));
  int32_t top = maxnum - 1;
  for (int32_t i = 0; i < count; ++i, --top) {
    // The engine's game stream, so a run's seed decides the order too.
    int32_t r = engine::Random::Range(minnum, top + 1);
    out.push_back(slot(r));
    moved[r] = slot(top);
  }
  return out;
}

}  // namespace vuz

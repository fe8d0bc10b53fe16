// Script face of the engine's random generator. Range with two whole numbers draws an int
// below the maximum; with any fractional bound it draws a float with both ends included.
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/math/random.h"
#include "lua/class_builder.h"
#include "lua/lua_error.h"

namespace {

bool IsIntegral(double v) {
  return std::isfinite(v) && v == std::floor(v) && v >= std::numeric_limits<int>::min() &&
         v <= std::numeric_limits<int>::max();
}

double Range(double min, double max) {
  if (!std::isfinite(min) || !std::isfinite(max))
    throw lua::ConversionError("Random.Range: bounds must be finite numbers");
  if (IsIntegral(min) && IsIntegral(max)) return engine::Random::Range(int(min), int(max));
  return engine::Random::Range(float(min), float(max));
}

}  // namespace

VUZ_LUA_BINDING(Random) {
  lua::StaticClass("Random")
      .Doc("The engine's one random generator; every draw in the game follows from its seed.")
      .Static("InitState", [](int32_t seed) { engine::Random::InitState(seed); })
      .Params({"seed"})
      .Doc("Reseeds the generator: every later draw, anywhere, follows from `seed`.")
      .Static("Range", Range)
      .Params({"min", "max"})
      .Doc(
          "With two whole numbers, a whole number from min to max-1 (min when the range is "
          "empty); otherwise a number from min to max, both included. Bounds that are not finite "
          "raise an error.")
      .StaticReadOnly("value", [] { return engine::Random::Value(); })
      .Doc("A number from 0 to 1, both included.");
}

// Script face of GameTools (static and constructible; text form only).
#include <memory>
#include <string>
#include <vector>

#include "gameplay/game_tools.h"
#include "lua/class_builder.h"

namespace {
using vuz::GameTools;

// Turns the fixed pair into a vector for the binding: 1500 comes back as the digits 1 and the unit
// K.
std::vector<std::string> UnitConvert(int64_t v) {
  auto form = GameTools::UnitConvert(v);
  return {form[0], form[1]};
}
}  // namespace

// UnitConvert here names the adapter above, not the class member; the other functions are bound
// directly.
VUZ_LUA_BINDING(GameTools) {
  lua::Class<GameTools>("GameTools")
      .NoEq()
      .Constructor([] { return std::make_shared<GameTools>(); })
      .Static("UnitConvert", UnitConvert)
      .Static("compare", &GameTools::compare)
      .Static("division", &GameTools::division)
      .Static("addition", &GameTools::addition)
      .Static("RandomFunction", &GameTools::RandomFunction);
}

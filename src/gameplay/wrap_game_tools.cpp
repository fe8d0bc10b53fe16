// Script face of GameTools (static and constructible; text form only).
#include <memory>
#include <string>
#include <vector>

#include "gameplay/game_tools.h"
#include "lua/class_builder.h"

namespace {
using vuz::GameTools;

// Repacks the two parts of the short form as a vector of strings, so the script receives one list
// instead of whatever type `form` has. The result has two entries even when no unit applies,
// because the unit is then an empty string rather than left out.
std::vector<std::string> UnitConvert(int64_t v) {
  auto form = GameTools::UnitConvert(v);
  // The order is part of the script contract: digits first, unit second, as the registered text
  // below promises.
  return {form[0], form[1]};
}
}  // namespace

VUZ_LUA_BINDING(GameTools) {
  // `UnitConvert` here is the local adapter above, while the other statics bind the GameTools
  // functions directly. `Params` names follow the C++ argument order, since the generated stubs
  // pair them by position.
  lua::Class<GameTools>("GameTools")
      .Doc(
          "Operations on 64-bit game numbers (hit points, attack values, coins), which cross as "
          "decimal text, and a draw of distinct random numbers.")
      .NoEq()
      .Constructor([] { return std::make_shared<GameTools>(); })
      .Doc("A new instance (the members are on the class).")
      .Static("UnitConvert", UnitConvert)
      .Params({"val"})
      .Doc(
          "The short form of `val` as {digits, unit}: the value divided by the unit's size, "
          "rounded "
          "down; unit \"K\" from 1,000 (size 1,000), \"M\" from 10,000 (size 10,000), \"B\" from "
          "10^8, \"T\" from 10^12, \"E\" from 10^16, else \"\" (1500 gives {\"1\", \"K\"}).")
      .Static("compare", &GameTools::compare)
      .Params({"a", "b"})
      .Doc("Whether a is greater than b (as 64-bit numbers).")
      .Static("division", &GameTools::division)
      .Params({"a", "b"})
      .Doc("The truncated quotient a / b as a number; 0 for b = 0.")
      .Static("addition", &GameTools::addition)
      .Params({"a", "b"})
      .Doc("The 64-bit sum a + b (wrapping) as decimal text.")
      .Static("RandomFunction", &GameTools::RandomFunction)
      .Params({"count", "minnum", "maxnum"})
      .Doc(
          "`count` distinct whole numbers from minnum to maxnum-1 in random order; raises an "
          "error when the range cannot give that many.");
}

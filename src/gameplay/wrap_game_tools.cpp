// Script face of GameTools (static and constructible; text form only).
#include <memory>
#include <string>
#include <vector>

#include "gameplay/game_tools.h"
#include "lua/class_builder.h"

namespace {
using vuz::GameTools;

std::vector<std::string> UnitConvert(int64_t v) {
  auto form = GameTools::UnitConvert(v);
  return {form[0], form[1]};
}
}  // namespace

VUZ_LUA_BINDING(GameTools) {
  lua::Class<GameTools>("GameTools")
      .NoEq()
      .Constructor([] { return std::make_shared<GameTools>(); })
      .Static("UnitConvert", UnitConvert)
      .Params({"val"})
      .Static("compare", &GameTools::compare)
      .Params({"a", "b"})
      .Static("division", &GameTools::division)
      .Params({"a", "b"})
      .Static("addition", &GameTools::addition)
      .Params({"a", "b"})
      .Static("RandomFunction", &GameTools::RandomFunction)
      .Params({"count", "minnum", "maxnum"});
}

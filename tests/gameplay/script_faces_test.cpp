// The play field's classes as scripts see them: 64-bit numbers as text, tables from 1,
// argument errors as Lua errors.
#include <gtest/gtest.h>

#include "lua/lua_test_fixture.h"

namespace {

using luatest::LuaTest;

TEST_F(LuaTest, GameToolsFromScripts) {
  Run(R"(
    local u = GameTools.UnitConvert("9223372036854775807")
    assert(u[1] == "922" and u[2] == "E", u[1] .. u[2])
    u = GameTools.UnitConvert(1500)
    assert(u[1] == "1" and u[2] == "K")
    assert(GameTools.addition("9223372036854775807", 1) == "-9223372036854775808")
    assert(GameTools.division(7, 2) == 3 and GameTools.compare(5, 5) == false)
    local r = GameTools.RandomFunction(3, 5, 10)
    assert(#r == 3 and r[1] ~= r[2] and r[2] ~= r[3] and r[1] ~= r[3])
    local ok, err = pcall(GameTools.RandomFunction, 6, 5, 10)
    assert(not ok and err:find("out of range"), err)
    assert(GameTools.New() ~= nil)
  )");
}

}  // namespace

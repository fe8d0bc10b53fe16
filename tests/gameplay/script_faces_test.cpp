// The play field's classes as scripts see them: 64-bit numbers as text, tables from 1,
// argument errors as Lua errors.
#include <gtest/gtest.h>

#include "lua/lua_test_fixture.h"

namespace {

using luatest::LuaTest;

// The values themselves are GameTools' own tests; here only how they cross: a 64-bit number
// as decimal text both ways, an array from 1, an error as a Lua error.
TEST_F(LuaTest, GameToolsFromScripts) {
  Run(R"(
    local big = "9223372036854775807"
    assert(GameTools.addition(big, 1) == "-9223372036854775808", GameTools.addition(big, 1))
    local u = GameTools.UnitConvert(big)
    assert(u[1] == "922" and u[2] == "E", tostring(u[1]) .. tostring(u[2]))
    local ok, err = pcall(GameTools.RandomFunction, 6, 5, 10)
    assert(not ok and err:find("out of range"), err)
    assert(GameTools.New() ~= nil)
  )");
}

// An int parameter takes a whole number in its range; anything else is the script's error,
// naming the class and member, and nothing is changed.
TEST_F(LuaTest, IntArgumentsMustBeWholeAndInRange) {
  Run(R"(
    local go = GameObject.New("Field")
    local turret = go:AddComponent("TankController")
    local enemy = go:AddComponent("Enemy")
    local main = go:AddComponent("MainControl")
    local control = go:AddComponent("EnemyControl")
    local cases = {
      {function() GameTools.RandomFunction(1.5, 0, 10) end, "RandomFunction", "1.5 is not a whole"},
      {function() turret.tankLevel = 2.5 end, "tankLevel", "2.5 is not a whole"},
      {function() turret.fortLv = 4294967296 end, "fortLv", "4294967296 is out of range"},
      {function() enemy:SetEnemyType(0.5) end, "SetEnemyType", "0.5 is not a whole"},
      {function() main:RsetGiftTime(3.25) end, "RsetGiftTime", "3.25 is not a whole"},
      {function() control:PlayBoom(Vector3.zero, 1 / 0) end, "PlayBoom", "inf is out of range"},
      {function() control:PlayBoom(Vector3.zero, 0 / 0) end, "PlayBoom", "is not a whole"},
    }
    for i, c in ipairs(cases) do
      local ok, err = pcall(c[1])
      assert(not ok, "case " .. i .. " was taken")
      assert(err:find(c[2], 1, true) and err:find(c[3], 1, true), "case " .. i .. ": " .. err)
    end
    assert(turret.tankLevel == 1 and enemy.enemyType == 0)
    turret.tankLevel = 3.0
    assert(turret.tankLevel == 3)
  )");
}

}  // namespace

// math.random draws from the run's seed with the standard function's forms, and StateHash.Add
// takes only values that print the same in every run.
#include <gtest/gtest.h>

#include "engine/math/random.h"
#include "engine/replay/state_hash.h"
#include "lua_test_fixture.h"

namespace {

using luatest::LuaTest;

TEST_F(LuaTest, MathRandomFollowsTheRunsSeedInEveryForm) {
  const char* draws = R"(
    local t = {}
    for i = 1, 50 do
      local u, n, m = math.random(), math.random(6), math.random(-3, 3)
      assert(u >= 0 and u < 1, "unit " .. u)
      assert(n >= 1 and n <= 6 and n == math.floor(n), "one to six " .. n)
      assert(m >= -3 and m <= 3 and m == math.floor(m), "minus three to three " .. m)
      t[#t + 1] = u .. " " .. n .. " " .. m
    end
    return table.concat(t, ",")
  )";
  // The same seed must give the same 150 draws, joined into one string for comparison; seed 100
  // shows that the seed really matters. Seeding again before each run is needed because the draws
  // advance the sequence.
  engine::Random::SeedRun(99);
  std::string first = Run(draws)->at(0).String();
  engine::Random::SeedRun(99);
  EXPECT_EQ(Run(draws)->at(0).String(), first);
  engine::Random::SeedRun(100);
  EXPECT_NE(Run(draws)->at(0).String(), first);
  // math.randomseed repeats math.random's own sequence.
  Run("math.randomseed(5) A = math.random(1000000) math.randomseed(5) assert(math.random(1000000) "
      "== A)");
  // With one argument the range starts at 1, so random(0) asks for 1 to 0, which is as empty as 3
  // to 1.
  EXPECT_NE(ErrorOf("math.random(0)").find("interval is empty"), std::string::npos);
  EXPECT_NE(ErrorOf("math.random(3, 1)").find("interval is empty"), std::string::npos);
  EXPECT_NE(ErrorOf("math.random(1, 2, 3)").find("wrong number of arguments"), std::string::npos);
}

TEST_F(LuaTest, StateHashAddTakesNumbersTextsAndBooleansAndNilRemoves) {
  // No frame runs in this test, so a change of the hash can come from StateHash.Add alone.
  uint64_t bare = engine::StateHash::Of(engine);
  Run("StateHash.Add('score', 10)");
  uint64_t ten = engine::StateHash::Of(engine);
  EXPECT_NE(ten, bare);
  Run("StateHash.Add('score', 11)");
  EXPECT_NE(engine::StateHash::Of(engine), ten);
  Run("StateHash.Add('score', 10) StateHash.Add('over', false) StateHash.Add('name', 'a')");
  Run("StateHash.Add('over', nil) StateHash.Add('name', nil)");
  // The score is back at 10 and the two other keys were added and removed, so they must leave no
  // trace in the hash. Storing false is not a removal; nil is.
  EXPECT_EQ(engine::StateHash::Of(engine), ten);
  EXPECT_NE(ErrorOf("StateHash.Add('t', {})").find("number, string, boolean or nil, not table"),
            std::string::npos);
}

}  // namespace

/*
 * Checks that a chunk returns several values and that OpenLibrary tells present native modules
 * from absent ones.
 */
#include <gtest/gtest.h>

#include "lua_test_fixture.h"

namespace {
using luatest::LuaTest;

TEST_F(LuaTest, Smoke) {
  auto r = Run("return 1 + 2, 'x'");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0].Number(), 3);
  EXPECT_EQ((*r)[1].String(), "x");
  EXPECT_TRUE(state.OpenLibrary("luaopen_lpeg"));
  EXPECT_FALSE(state.OpenLibrary("luaopen_pb"));
}
}  // namespace

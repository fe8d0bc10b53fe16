// The JSON object as a game script builds and reads it; the assertions are in the Lua script.
#include <gtest/gtest.h>

#include "lua/lua_test_fixture.h"

namespace {

using JsonScriptTest = luatest::LuaTest;

TEST_F(JsonScriptTest, JsonObjectsParsePrintAndReadBackFromScripts) {
  RunScript("json_object.lua");
}

}  // namespace

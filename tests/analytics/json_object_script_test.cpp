// The JSON object as a game script builds and reads it; the assertions are in the Lua script.
#include <gtest/gtest.h>

#include "lua/lua_test_fixture.h"

namespace {

using JsonScriptTest = luatest::LuaTest;

TEST_F(JsonScriptTest, JsonObjectsParsePrintAndReadBackFromScripts) {
  RunScript("json_object.lua");
}

// A table of many keys converts in linear time (a quadratic one took minutes for these);
// nesting past 64 levels, by parsing or by adding an object to itself, is a clear error.
TEST_F(JsonScriptTest, LargeAndDeepJsonEndsInTimeOrInAClearError) {
  Run(R"(
    local t = {}
    for i = 1, 100000 do t["k" .. i] = i end
    local o = JSONObject.New()
    o:SetField("big", t)
    assert(#o:GetField("big").keys == 100000)
    for _, text in ipairs({string.rep("[", 100000), string.rep("[", 65) .. string.rep("]", 65),
                           string.rep('{"a":', 100000)}) do
      local ok, err = pcall(JSONObject.Parse, text)
      assert(not ok and err:find("JSONObject.Parse") and err:find("deeper than 64"), err)
    end
    assert(JSONObject.Parse(string.rep("[", 64) .. string.rep("]", 64)).IsArray)
    local self = JSONObject.New()
    local ok, err = pcall(function() for i = 1, 100 do self:Add(self) end end)
    assert(not ok and (err:find("deeper than 64") or err:find("values")), err)
    local deep = {}
    for i = 1, 70 do deep = {deep} end
    ok, err = pcall(self.Add, JSONObject.New(), deep)
    assert(not ok and err:find("too deep"), err)
  )");
}

}  // namespace

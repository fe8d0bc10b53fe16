// Finalizers that destroy host objects or raise, run by any Lua allocation the host makes
// while it pushes values or arguments. The collector is made to run at nearly every
// allocation so that they run inside the host's pushes.
#include <string>

#include <gtest/gtest.h>

#include "lua/lua_error.h"
#include "lua_test_fixture.h"

namespace {

using FinalizerTest = luatest::LuaTest;

// Userdata whose finalizers run `body` (a chunk taking the proxy's number as `...`).
constexpr const char* kArm = R"(
  function Arm(count, body)
    local f = assert(loadstring(body, "=Arm"))
    for i = 1, count do
      local p = newproxy(true)
      getmetatable(p).__gc = function() f(i) end
    end
  end
  collectgarbage("setpause", 1)
  collectgarbage("setstepmul", 100000)
)";

TEST_F(FinalizerTest, AListBeingPushedWhileFinalizersDestroyItsObjects) {
  Run(kArm);
  Run(R"(
    root = GameObject.New("root")
    for i = 1, 200 do
      local c = GameObject.New("c" .. i)
      c.transform.parent = root.transform
      c:AddComponent("Text")
    end
    Arm(150, "local g = GameObject.Find('c' .. (...)) if g then Object.DestroyImmediate(g) end")
    local list = root:GetComponentsInChildren("Text")
    for k = 1, 200 do
      local c = list[k]
      assert(c == nil or Object.IsNull(c) or c.gameObject.name:find("^c"))
    end
  )");
}

// A script's finalizer that raises is logged with where it raised, whatever allocation ran
// it (the host pushing arguments, interning a name, loading a chunk, compiled code); the
// call that ran the collector goes on, and so does the state. A script cannot take the guard
// off: its metatable is a stand-in.
TEST_F(FinalizerTest, AFinalizerThatRaisesIsLoggedAndTheCallThatRanItGoesOn) {
  Run(kArm);
  Run("function Echo(a, b) return a .. b end");
  lua::LuaFunction echo = state.GetFunction("Echo");
  for (int round = 0; round < 50; ++round) {
    Run("Arm(20, \"error({})\")");
    auto r = echo.CallWith(std::string(64, 'a'), std::string(64, 'b'));
    ASSERT_TRUE(r && r->size() == 1u);
    auto s = state.CallFunction("Echo", {lua::LuaValue(std::string(64, 'c')), lua::LuaValue("d")});
    ASSERT_TRUE(s && s->size() == 1u);
  }
  // Compiled code that allocates runs the collector, and so the finalizers, from a trace.
  Run(R"lua(
    Arm(200, "error('from a trace')")
    local t = {}
    for i = 1, 20000 do t[i % 100] = {i} end
    local p = newproxy(true)
    local mt = getmetatable(p)
    mt.__gc = function() error("replaced") end
    rawset(mt, "__gc", function() error("raw") end)
    assert(not pcall(setmetatable, mt, nil))
    mt.__tostring = function() return "a proxy" end
    assert(tostring(p) == "a proxy" and mt.__gc ~= nil)
  )lua");
  Run("collectgarbage('setpause', 200) collectgarbage('setstepmul', 200) collectgarbage()");
  EXPECT_EQ(state.DoString("return Echo('o', 'k')")->at(0).String(), "ok");
  EXPECT_GT(log->Count("a __gc finalizer failed: Arm:1: "), 0);
  EXPECT_GT(log->Count("(error object is a table value)"), 0);
  EXPECT_GT(log->Count("from a trace"), 0);
  EXPECT_EQ(log->Count("raw"), 0);
}

}  // namespace

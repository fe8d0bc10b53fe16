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
    local f = assert(loadstring(body))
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

TEST_F(FinalizerTest, AFinalizerThatRaisesWhileTheHostPushesArgumentsIsTheCallsError) {
  Run(kArm);
  Run("function Echo(a, b) return a .. b end");
  lua::LuaFunction echo = state.GetFunction("Echo");
  int failed = 0;
  for (int round = 0; round < 50; ++round) {
    try {
      Run("pcall(Arm, 20, \"error('from a finalizer')\")");
    } catch (const lua::LuaError&) {  // armed ones already ran while this chunk loaded
    }
    try {
      auto r = echo.CallWith(std::string(64, 'a'), std::string(64, 'b'));
      ASSERT_TRUE(r && r->size() == 1u);
    } catch (const lua::LuaError& e) {
      EXPECT_NE(std::string(e.what()).find("from a finalizer"), std::string::npos) << e.what();
      ++failed;
    }
    try {
      state.CallFunction("Echo", {lua::LuaValue(std::string(64, 'c')), lua::LuaValue("d")});
    } catch (const lua::LuaError& e) {
      ++failed;
    }
  }
  EXPECT_GT(failed, 0);  // the finalizers did run inside the calls
  Run("collectgarbage('setpause', 200) collectgarbage('setstepmul', 200) collectgarbage()");
  EXPECT_EQ(state.DoString("return Echo('o', 'k')")->at(0).String(), "ok");
}

}  // namespace

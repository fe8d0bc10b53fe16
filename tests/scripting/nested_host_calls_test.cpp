// Recursion through the host: each way a script calls back into scripts through host code
// stops at the depth limit with one error, one traceback, and the runtime stays usable.
#include <gtest/gtest.h>

#include <chrono>

#include "lua/protected_call.h"
#include "lua_host_fixture.h"

namespace vuz {
namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class NestedHostCallsTest : public scripttest::LuaHostTest {};

TEST_F(NestedHostCallsTest, RecursionThroughTheHostStopsAtTheDepthLimit) {
  WriteMain();
  WriteBundle(
      "lua/lua_logic.zbund",
      {{"Rec.lua.bytes",
        "depth = depth + 1\n"
        "GameObject.Find('GameManager'):GetComponent('LuaManager'):DoFile('Logic/Rec')\n"}});
  LuaManager* mgr = AddLuaManager();
  mgr->InitStart();
  Run(mgr, R"(
    depth = 0
    M = {}
    function M.viaCallMethod() depth = depth + 1; return Harnwick.Util.CallMethod('M', 'viaCallMethod') end
    function viaCallFunction()
      depth = depth + 1
      return GameObject.Find('GameManager'):GetComponent('LuaManager'):CallFunction('viaCallFunction')
    end)");
  struct Case {
    const char* name;
    std::function<void()> start;
  };
  for (const Case& c : {Case{"Util.CallMethod", [] { Util::CallMethod("M", "viaCallMethod"); }},
                        Case{"CallFunction", [mgr] { mgr->CallFunction("viaCallFunction"); }},
                        Case{"DoFile", [mgr] { mgr->DoFile("Logic/Rec"); }}}) {
    SCOPED_TRACE(c.name);
    Run(mgr, "depth = 0");
    auto started = std::chrono::steady_clock::now();
    try {
      c.start();
      ADD_FAILURE() << "no error";
    } catch (const lua::LuaError& e) {
      const std::string all = e.what();
      EXPECT_NE(e.Message().find("too many nested calls from the host into scripts (more than " +
                                 std::to_string(lua::kMaxCallDepth) + ")"),
                std::string::npos)
          << e.Message();
      EXPECT_EQ(Occurrences(all, "stack traceback:"), 1u);
      EXPECT_LT(all.size(), 8000u) << all.substr(0, 2000);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(Run(mgr, "return depth")->at(0).Number(), lua::kMaxCallDepth);
    EXPECT_EQ(lua::CallDepth(), 0);
  }
  EXPECT_EQ(Run(mgr, "return 1 + 1")->at(0).Number(), 2);  // the runtime goes on
}

// A script error inside nested calls reaches the outermost caller as it was raised: its own
// position first, no member prefixes stacked on it, and one traceback naming the inner frame.
TEST_F(NestedHostCallsTest, ErrorFromANestedCallKeepsItsPositionAndOneTraceback) {
  LuaManager* mgr = StartedManager();
  Run(mgr, R"(
    M = {}
    function M.inner() error('deep boom') end
    function M.middle() return Harnwick.Util.CallMethod('M', 'inner') end
    function M.outer() return Harnwick.Util.CallMethod('M', 'middle') end
  )");
  try {
    Util::CallMethod("M", "outer");
    FAIL() << "no error";
  } catch (const lua::LuaError& e) {
    EXPECT_EQ(e.Message(), "[string \"test\"]:3: deep boom");
    EXPECT_NE(e.Traceback().find("[string \"test\"]:3"), std::string::npos) << e.Traceback();
    EXPECT_EQ(Occurrences(e.what(), "stack traceback:"), 1u);
  }
}

}  // namespace
}  // namespace vuz

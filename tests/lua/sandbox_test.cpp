// What game scripts may reach of the standard libraries, and the watchdog of script calls.
#include <gtest/gtest.h>

#include "engine/loop/stall_detector.h"
#include "lua_test_fixture.h"

namespace {

using SandboxTest = luatest::LuaTest;

TEST_F(SandboxTest, TheLibrariesAGameNeedsAndNotTheProcess) {
  Run(R"(
    assert(ffi == nil and package.preload.ffi == nil and package.loaded.ffi == nil)
    assert(not pcall(require, "ffi"))
    assert(os.execute == nil and io.popen == nil)
    local names = {}
    for k in pairs(debug) do names[#names + 1] = k end
    table.sort(names)
    assert(table.concat(names, ",") == "getinfo,traceback", table.concat(names, ","))
    assert(require("debug") == debug)
    assert(debug.getinfo(1, "S").short_src and debug.traceback("x"):find("stack traceback"))
    -- What the support scripts and games use still works.
    assert(load("return 1 + 1")() == 2 and loadstring("return 3")() == 3)
    local parts = {"return ", "4"}
    assert(load(function() return table.remove(parts, 1) end)() == 4)
    assert(os.time() and os.clock() and io.write and string.dump and collectgarbage)
  )");
}

TEST_F(SandboxTest, CompiledChunksAreRefusedByEveryLoader) {
  Run("code = string.dump(function() return 1 end)");
  for (const char* load : {"load(code)", "loadstring(code)", "load(code, 'x', 'b')",
                           "load(function() local c = code; code = nil; return c end)"}) {
    SCOPED_TRACE(load);
    Run(std::string("local saved = code; local f, err = ") + load +
        "; code = saved; assert(f == nil and err:find('mode'), tostring(err))");
  }
  EXPECT_NE(ErrorOf("error(select(2, loadstring(code)))").find("mode"), std::string::npos);
  // The host's own chunks are text too.
  lua_getglobal(state.L(), "code");
  std::string code = lua_tostring(state.L(), -1);
  lua_pop(state.L(), 1);
  EXPECT_THROW(state.DoString(code), lua::LuaError);
}

// The host's own C functions are on the stack while they run; a script that takes one and
// calls it gets an error, not a host that reads a pointer it never got.
TEST_F(SandboxTest, HostFunctionsTakenFromTheStackRefuseScriptCalls) {
  Run("function Grab(a) grabbed = debug.getinfo(2, 'f').func end");
  state.GetFunction("Grab").Invoke(std::string("an argument that allocates"));
  Run(R"(
    assert(type(grabbed) == "function")
    for _, args in ipairs({{}, {print}, {print, nil}, {print, grabbed}}) do
      local ok, err = pcall(grabbed, unpack(args))
      assert(not ok and err:find("host function called from a script"), tostring(err))
    end
  )");
}

class WatchdogTest : public luatest::LuaTest {
 protected:
  WatchdogTest() { engine::StallDetector::Start(0.3); }
  ~WatchdogTest() override { engine::StallDetector::Start(0); }
};

// Interpreted code is interrupted where it runs; the state and later calls are fine.
TEST_F(WatchdogTest, AnEndlessScriptIsInterruptedWithWhereItWas) {
  Run("jit.off()");
  Run("function Spin() local n = 0\n while true do n = n + 1 end end");
  for (const char* call : {"Spin()", "coroutine.wrap(Spin)()"}) {
    SCOPED_TRACE(call);
    std::string err = ErrorOf(call);
    EXPECT_NE(err.find("script ran for more than 0.3 s"), std::string::npos) << err;
    EXPECT_NE(err.find("\"test\"]:2:"), std::string::npos) << err;
  }
  // Paused and set again (as settings do after a test's own limit), it still interrupts.
  engine::StallDetector::Start(0);
  engine::StallDetector::Start(0.3);
  lua::LuaFunction spin = state.GetFunction("Spin");
  EXPECT_THROW(spin.Invoke(), lua::LuaError);
  EXPECT_EQ(state.DoString("return 1 + 1")->at(0).Number(), 2);
}

// A stall the watchdog cannot interrupt (compiled code) ends the process with a report of the
// host's call: where the function called by a name is defined, the name's function now, not
// the one it found before (the entry point is kept between calls of one function).
using WatchdogDeathTest = WatchdogTest;
TEST_F(WatchdogDeathTest, TheStallReportNamesTheFunctionTheNameFindsNow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Run("Game = {}\n"
      "function Game.Quick() end\n"
      "function Game.Spin() local x = 0 for i = 1, 1e18 do x = x + i % 7 end return x end");
  EXPECT_EXIT(
      {
        Run("Game.F = Game.Quick");
        state.CallFunction("Game.F", {});
        Run("Game.F = Game.Spin");
        state.CallFunction("Game.F", {});
      },
      testing::ExitedWithCode(engine::StallDetector::kExitCode),
      "ran for more than 0.3 s in \\[string \"test\"\\]:3 and cannot be interrupted");
}

}  // namespace

// Frame events from the looper, and script coroutines that wait on engine routines.
#include <gtest/gtest.h>

#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "lua/lua_routines.h"
#include "lua/script_looper.h"
#include "lua_test_fixture.h"

namespace {

using luatest::LuaTest;

// Coroutines belong to owner, a looper that is given no Lua state and so serves purely as a
// component to hang routines on. Tests of the frame events add a second looper to manager and call
// SetState on it.
class LoopTest : public LuaTest {
 protected:
  LoopTest() {
    manager = engine::SceneObject::Create("GameManager");
    owner = manager->AddComponent<lua::ScriptLooper>();  // any component can own the routines
    lua::LuaRoutines::Register(state, *owner);
  }
  double Number(const std::string& expr) { return Run("return " + expr)->at(0).Number(); }
  std::string AllLog() const {
    std::string out;
    for (const auto& e : log->Entries()) out += e.text + "\n";
    return out;
  }

  engine::SceneObject* manager;
  engine::Component* owner;
};

TEST_F(LoopTest, LooperRaisesTheThreeEvents) {
  auto* looper = manager->AddComponent<lua::ScriptLooper>();
  looper->SetState(state);
  // A listener added with an object gets that object as its first argument, ahead of the times,
  // which is how the fixed listener counts in obj.k.
  Run(R"(
    n = {u = 0, l = 0, f = 0}; order = {}
    UpdateBeat:Add(function(dt, udt) n.u = n.u + 1; lastDt = dt; lastUdt = udt; order[#order+1] = 'u' end)
    LateUpdateBeat:Add(function() n.l = n.l + 1; order[#order+1] = 'l' end)
    local obj = {k = 0}
    FixedUpdateBeat:Add(function(self, fdt) self.k = self.k + 1; n.f = self.k; fixedDt = fdt end, obj)
    UpdateBeat:Add(function() error('one bad listener') end)
  )");
  // The fixed step is 0.02 s, so 0.05 s of game time holds steps at 0.02 and 0.04 with 0.01 s left
  // over.
  engine::Time::SetTimeScale(0.5);
  engine.RunFrames(6);  // 6/60 s unscaled, 0.05 s of game time: two physics steps
  EXPECT_EQ(Number("n.u"), 6);
  EXPECT_EQ(Number("n.l"), 6);
  EXPECT_EQ(Number("n.f"), 2);
  // The first argument follows the time scale, the second does not.
  EXPECT_NEAR(Number("lastDt"), 0.5 / 60, 1e-9);
  EXPECT_NEAR(Number("lastUdt"), 1.0 / 60, 1e-9);
  EXPECT_NEAR(Number("fixedDt"), 0.02, 1e-9);
  EXPECT_EQ(Run("return order[1] .. order[2]")->at(0).String(), "ul");
  EXPECT_EQ(log->Count("one bad listener"), 6);  // logged, and the others ran

  // What goes is the looper that raises the events, not the listeners, so n.u must keep its 6
  // through three more frames.
  engine::DestroyImmediate(looper);
  engine.RunFrames(3);
  EXPECT_EQ(Number("n.u"), 6);
}

// Errors raised with a value that is no string say where they were raised and what the
// value was, on the frame events, in coroutines and on a host call.
TEST_F(LoopTest, ErrorValuesThatAreNoStringsAreLoggedWithWhereAndWhat) {
  auto* looper = manager->AddComponent<lua::ScriptLooper>();
  looper->SetState(state);
  Run(R"(
    bad = {
      function() error(nil) end,
      function() error({}) end,
      function() error(setmetatable({}, {__tostring = function() error("again") end})) end,
      function() error(setmetatable({}, {__tostring = function() return "custom text" end})) end,
    }
    for _, f in ipairs(bad) do UpdateBeat:Add(f) end
    coroutine.start(function() coroutine.step(1); error({}) end)
  )");
  engine.RunFrames(2);
  EXPECT_EQ(log->Count("test\"]:3: (error object is a nil value)"), 2) << AllLog();
  EXPECT_EQ(log->Count("test\"]:4: (error object is a table value)"), 2) << AllLog();
  // This value's __tostring raises as well, and the log falls back to naming the value's type.
  EXPECT_EQ(log->Count("test\"]:5: (error object is a table value)"), 2) << AllLog();
  EXPECT_EQ(log->Count("test\"]:6: custom text"), 2) << AllLog();
  EXPECT_EQ(log->Count("test\"]:9: (error object is a table value)"), 1) << AllLog();
  EXPECT_EQ(log->Count("error in error handling"), 0);
  Run("function Raise() error({}) end");
  try {
    state.GetFunction("Raise").Invoke();
    ADD_FAILURE() << "no error";
  } catch (const lua::LuaError& e) {
    EXPECT_EQ(e.Message(), "[string \"test\"]:1: (error object is a table value)");
  }
}

TEST_F(LoopTest, EventsTakeChangesFromTheNextRun) {
  auto* looper = manager->AddComponent<lua::ScriptLooper>();
  looper->SetState(state);
  Run(R"(
    hits = 0
    local function late() hits = hits + 100 end
    function once() hits = hits + 1; UpdateBeat:Remove(once); UpdateBeat:Add(late) end
    UpdateBeat:Add(once)
  )");
  // Frame 1 runs once for 1 hit; late, added during that run, has to wait. Frames 2 and 3 add 100
  // each, giving 201. Had late joined the run that added it, the sum would be 301.
  engine.RunFrames(3);
  EXPECT_EQ(Number("hits"), 201);
  EXPECT_EQ(Number("UpdateBeat:Count()"), 1);
}

TEST_F(LoopTest, CoroutinesWaitSecondsFramesAndSteps) {
  Run(R"(
    marks = {}
    local function mark(what) marks[#marks + 1] = what .. '@' .. Time.frameCount end
    coroutine.start(function()
      mark('start')
      coroutine.wait(0.1)       -- six frames of 1/60 s
      mark('waited')
      coroutine.step(2)
      mark('stepped')
      coroutine.waitforfixedupdate()
      mark('fixed')
      coroutine.waitforendofframe()
      mark('end')
      coroutine.waituntil(function() return go end)
      mark('until')
    end)
  )");
  engine.RunFrames(12);
  Run("go = true");
  engine.RunFrames(2);
  auto r = Run("return table.concat(marks, ' ')");
  // The body runs up to its first wait inside coroutine.start, hence frame 0. Six frames end the
  // 0.1 s wait and two more the step. The next physics step falls in frame 9, and so does the end
  // of that frame. The last wait then polls until go is set after frame 12, and passes in frame
  // 13.
  EXPECT_EQ(r->at(0).String(), "start@0 waited@6 stepped@8 fixed@9 end@9 until@13");
}

TEST_F(LoopTest, StoppedAndOwnerlessCoroutinesNeverResume) {
  Run(R"(
    a, b = 0, 0
    local co = coroutine.start(function() coroutine.wait(0.05); a = 1 end)
    coroutine.stop(co)
    -- stopped by itself: each kind of wait after it parks the coroutine for good
    after = {}
    local waits = {
      function() coroutine.wait(0.01) end, function() coroutine.step(2) end,
      function() coroutine.waitforfixedupdate() end, function() coroutine.waitforendofframe() end,
      function() coroutine.waituntil(function() return true end) end,
    }
    for i, wait in ipairs(waits) do
      coroutine.start(function() coroutine.step(1); coroutine.stop(coroutine.running()); wait(); after[#after + 1] = i end)
    end
    coroutine.start(function() while true do coroutine.step(1); b = b + 1 end end)
    id = WrapLuaCoroutine(function() wrapped = (wrapped or 0) + 1; return wrapped < 3 end)
  )");
  // Ten frames are about 0.17 s, longer than each wait above, so a zero means the coroutine was
  // stopped and not that it was still waiting. The wrapped function is called again as long as it
  // returns true: its third call returns false and ends it at 3.
  engine.RunFrames(10);
  EXPECT_EQ(Number("a"), 0);
  EXPECT_EQ(Number("#after"), 0);
  EXPECT_EQ(Number("b"), 10);
  EXPECT_EQ(Number("wrapped"), 3);
  engine::DestroyImmediate(manager);  // the owner goes: its routines and their waits end
  engine.RunFrames(5);
  EXPECT_EQ(Number("b"), 10);
  EXPECT_EQ(engine.Routines().Count(), 0u);
  // The chunk itself does not fail here: with no owner left to run the wait, the trouble is
  // reported in the log.
  Run("coroutine.start(function() coroutine.wait(1) end)");
  EXPECT_TRUE(log->Contains("the component that runs routines is gone", engine::LogLevel::Error));
}

TEST_F(LoopTest, ErrorsInsideCoroutinesAreLogged) {
  Run(R"(
    coroutine.start(function() coroutine.step(1); error('late failure') end)
    coroutine.start(function() error('early failure') end)
  )");
  // Checked before a frame has run, because this coroutine fails while coroutine.start is still
  // executing it; the error is logged and does not reach Run.
  EXPECT_TRUE(log->Contains("early failure", engine::LogLevel::Error));
  engine.RunFrames(2);
  EXPECT_TRUE(log->Contains("late failure", engine::LogLevel::Error));
  EXPECT_TRUE(log->Contains("stack traceback"));
  EXPECT_NE(ErrorOf("WaitForSeconds(1)").find("WaitForSeconds: must be called inside a coroutine"),
            std::string::npos);
}

// A wait condition that raises ends its own routine, logged; the others and the frames go on.
TEST_F(LoopTest, ErrorInAWaitConditionEndsThatRoutineOnly) {
  Run(R"(
    after, others = 0, 0
    coroutine.start(function()
      coroutine.waituntil(function() error('bad condition') end)
      after = 1
    end)
    coroutine.start(function() Yield(function() error('bad predicate') end); coroutine.yield(); after = 2 end)
    coroutine.start(function() for i = 1, 3 do coroutine.step(1); others = others + 1 end end)
  )");
  // Six frames are more than the healthy routine's three steps need. A value of 1 or 2 in after
  // would tell which failed wait had resumed, and a log count above 1 would mean that its
  // condition was polled again after raising.
  engine.RunFrames(6);
  EXPECT_EQ(Number("after"), 0);
  EXPECT_EQ(Number("others"), 3);
  EXPECT_EQ(log->Count("bad condition"), 1);
  EXPECT_EQ(log->Count("bad predicate"), 1);
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

}  // namespace

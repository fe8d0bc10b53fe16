// Function handles and the lookup by dotted name.
#include <gtest/gtest.h>

#include <functional>

#include "lua_test_fixture.h"

namespace {

using luatest::LuaTest;

class FunctionTest : public LuaTest {
 protected:
  FunctionTest() {
    Run(R"(
      calls = 0
      function Global(a, b) calls = calls + 1; return a + b end
      Game = {OnInitOK = function() calls = calls + 1; return 'ok' end,
              Inner = {Deep = function(x) return x, nil, 'z' end},
              NotAFunction = 5}
      function Nothing() calls = calls + 1 end
      function GivesNil() return nil end
      function Boom() error('boom here') end
      setmetatable(Game, {__index = function() return function() return 'via meta' end end})
    )");
  }
  double Calls() { return Run("return calls")->at(0).Number(); }
};

// A lookup and a call by the same dotted name find the same function or miss alike.
TEST_F(FunctionTest, DottedNamesLookedUpAndCalled) {
  struct Case {
    const char* name;
    bool found;
  };
  for (auto c :
       {Case{"Global", true}, Case{"Game.OnInitOK", true}, Case{"Game.Inner.Deep", true},
        Case{"Missing.f", false}, Case{"Game.Missing.f", false}, Case{"Game.NotAFunction", false},
        Case{"Game.ViaMeta", false}, Case{"Global.f", false}, Case{"Game.OnInitOK.f", false},
        Case{"", false}, Case{"Game.", false}, Case{".Global", false}}) {
    SCOPED_TRACE(c.name);
    log->Clear();
    EXPECT_EQ(bool(state.GetFunction(c.name)), c.found);
    EXPECT_EQ(log->Contains("does not exist", engine::LogLevel::Warning), !c.found);
    log->Clear();
    double before = Calls();
    auto results = state.CallFunction(c.name, {1, 2});
    EXPECT_EQ(bool(results), c.found);
    EXPECT_EQ(log->Contains("does not exist", engine::LogLevel::Warning), !c.found);
    if (!c.found) {
      EXPECT_EQ(Calls(), before);
    }
  }
  // A strict-mode globals table that raises on unknown names: its error is the script's, for
  // the lookup and for the call by name alike.
  Run("setmetatable(_G, {__index = function(_, k) error('undefined ' .. k) end})");
  for (const char* name : {"Undefined", "Undefined.f"}) {
    for (bool byCall : {false, true}) {
      try {
        byCall ? (void)state.CallFunction(name) : (void)state.GetFunction(name);
        ADD_FAILURE() << name << " gave no error";
      } catch (const lua::LuaError& e) {
        EXPECT_NE(e.Message().find("undefined Undefined"), std::string::npos) << e.Message();
        EXPECT_NE(e.Traceback().find("stack traceback:"), std::string::npos);
      }
    }
  }
}

TEST_F(FunctionTest, NameWithAnEmbeddedNulLeadsToNoFunction) {
  const std::string name("Global\0suffix", 13);
  EXPECT_FALSE(state.GetFunction(name));
  EXPECT_FALSE(state.CallFunction(name, {1, 2}));
  EXPECT_FALSE(state.CallFunction(std::string("Game\0.OnInitOK", 14)));
  EXPECT_EQ(Calls(), 0);
}

// One-off names do not keep their interned parts for good: registry references are given
// back, so the next reference taken is a low one again.
TEST_F(FunctionTest, OneOffNamesKeepABoundedCache) {
  Run("M = {} for i = 1, 20000 do M['f' .. i] = function() return i end end");
  for (int i = 1; i <= 20000; ++i) {
    auto r = state.CallFunction("M.f" + std::to_string(i));
    ASSERT_TRUE(r && r->at(0).Number() == i) << i;
  }
  lua_State* L = state.L();
  lua_pushboolean(L, 1);
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
  EXPECT_LT(ref, 4000);
}

TEST_F(FunctionTest, ResultsNoneOrNil) {
  auto sum = state.CallFunction("Global", {2, 3.5});
  ASSERT_TRUE(sum);
  ASSERT_EQ(sum->size(), 1u);
  EXPECT_EQ((*sum)[0].Number(), 5.5);
  EXPECT_FALSE(state.CallFunction("Nothing"));  // no result: none
  auto nil = state.CallFunction("GivesNil");
  ASSERT_TRUE(nil);  // one nil result: an array of one empty value
  ASSERT_EQ(nil->size(), 1u);
  EXPECT_TRUE((*nil)[0].IsNil());
  auto deep = state.CallFunction("Game.Inner.Deep", {"x"});
  ASSERT_EQ(deep->size(), 3u);
  EXPECT_TRUE((*deep)[1].IsNil());
  EXPECT_EQ((*deep)[2].String(), "z");
  EXPECT_FALSE(state.CallFunction("Missing.f"));
  EXPECT_EQ(state.GetTop(), 0);
}

TEST_F(FunctionTest, AbsentHandlesAreNeverCalled) {
  lua::LuaFunction none;
  EXPECT_FALSE(none.Call({}));
  none.Invoke(1);

  lua::LuaFunction f = state.GetFunction("Nothing");
  lua::LuaFunction copy = f;
  f.Invoke();
  EXPECT_EQ(Calls(), 1);
  copy.Dispose();
  EXPECT_FALSE(f.IsAlive());
  f.Invoke();
  EXPECT_FALSE(f.Call({}));
  EXPECT_EQ(Calls(), 1);
  // A later lookup makes a fresh handle.
  EXPECT_TRUE(state.GetFunction("Nothing").IsAlive());
}

TEST_F(FunctionTest, LookupsShareHandlesWhileHeld) {
  lua::LuaFunction a = state.GetFunction("Game.OnInitOK");
  EXPECT_TRUE(a == state.GetFunction("Game.OnInitOK"));
  // A redefined function is a new handle, not the stale one.
  Run("Game.OnInitOK = function() return 'new' end");
  lua::LuaFunction b = state.GetFunction("Game.OnInitOK");
  EXPECT_FALSE(a == b);
  EXPECT_EQ(b.Call({})->at(0).String(), "new");
}

TEST_F(FunctionTest, CallByNameFollowsTheCurrentDefinition) {
  // Neither a stale handle nor a disposed one changes what the name calls.
  lua::LuaFunction held = state.GetFunction("Global");
  Run("function Global(a, b) return a * b end");
  EXPECT_EQ(state.CallFunction("Global", {2, 3})->at(0).Number(), 6);
  held.Dispose();
  EXPECT_EQ(state.CallFunction("Global", {2, 4})->at(0).Number(), 8);
  // A table on the way replaced, or the function gone, between two calls of one name.
  EXPECT_EQ(state.CallFunction("Game.Inner.Deep", {"a"})->at(0).String(), "a");
  Run("Game.Inner = {Deep = function() return 'replaced' end}");
  EXPECT_EQ(state.CallFunction("Game.Inner.Deep", {"a"})->at(0).String(), "replaced");
  Run("Game.Inner = nil");
  EXPECT_FALSE(state.CallFunction("Game.Inner.Deep", {"a"}));
  Run("Game.Inner = {Deep = function() return 'back' end}");
  EXPECT_EQ(state.CallFunction("Game.Inner.Deep", {"a"})->at(0).String(), "back");
  // A function that redefines itself: the next call runs the new one.
  Run("function Self() function Self() return 2 end return 1 end");
  EXPECT_EQ(state.CallFunction("Self")->at(0).Number(), 1);
  EXPECT_EQ(state.CallFunction("Self")->at(0).Number(), 2);
  // Tables on the way may come from metamethods; the last name is read raw.
  Run("setmetatable(_G, {__index = {Proxied = {f = function() return 'proxied' end}}})");
  EXPECT_EQ(state.CallFunction("Proxied.f")->at(0).String(), "proxied");
  EXPECT_EQ(state.GetTop(), 0);
}

// Results beyond the few kept inline, copied and moved, keep their values and order.
TEST_F(FunctionTest, ManyResultsSurviveCopiesAndMoves) {
  Run("function Many(n) local t = {} for i = 1, n do t[i] = 'v' .. i end return unpack(t) end");
  for (int n : {1, 3, 4, 9}) {
    SCOPED_TRACE(n);
    lua::LuaResults r = state.CallFunction("Many", {n});
    ASSERT_TRUE(r);
    lua::LuaResults copy = r;
    lua::LuaResults moved = std::move(r);
    copy = moved;
    ASSERT_EQ(moved->size(), static_cast<size_t>(n));
    ASSERT_EQ(copy->size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ((*moved)[i].String(), "v" + std::to_string(i + 1));
      EXPECT_EQ(copy->at(i).String(), "v" + std::to_string(i + 1));
    }
    EXPECT_THROW(copy->at(n), std::out_of_range);
  }
  EXPECT_EQ(state.GetTop(), 0);
}

TEST_F(FunctionTest, ErrorsCarryMessageAndTraceback) {
  try {
    state.CallFunction("Boom");
    FAIL() << "no error";
  } catch (const lua::LuaError& e) {
    EXPECT_NE(e.Message().find("boom here"), std::string::npos);
    EXPECT_EQ(e.Message().find("stack traceback"), std::string::npos);
    EXPECT_EQ(e.Traceback().rfind("stack traceback:", 0), 0u);
    EXPECT_NE(e.Traceback().find("[string \"test\"]:9"), std::string::npos) << e.Traceback();
  }
  try {
    Run("local x = ");
    FAIL() << "no error";
  } catch (const lua::LuaError& e) {
    EXPECT_NE(e.Message().find("unexpected symbol"), std::string::npos);
  }
  EXPECT_EQ(state.GetTop(), 0);
}

TEST_F(FunctionTest, ClosedStateMakesHandlesAbsent) {
  lua::LuaFunction f = state.GetFunction("Global");
  state.Dispose();
  EXPECT_FALSE(f.IsAlive());
  EXPECT_FALSE(f.Call({1, 2}));
  f.Dispose();
}

TEST_F(FunctionTest, ScriptFunctionsAsHostCallbacks) {
  std::function<double(double, double)> add;
  std::function<void(std::string)> note;
  state.RegisterFunction(
      "Install", [&](std::function<double(double, double)> f, std::function<void(std::string)> g) {
        add = std::move(f);
        note = std::move(g);
      });
  Run("Install(function(a, b) return a * b end, function(s) noted = s end)");
  EXPECT_EQ(add(3, 4), 12);
  note("seen");
  EXPECT_EQ(Run("return noted")->at(0).String(), "seen");
  // A callback's script error reaches its host caller as LuaError.
  Run("Install(function() error('inside') end, nil)");
  EXPECT_THROW(add(1, 1), lua::LuaError);
  EXPECT_FALSE(note);
}

TEST_F(FunctionTest, CallsFromInsideCoroutinesRunOnTheirThread) {
  std::function<void()> back;
  state.RegisterFunction("Later", [&](std::function<void()> f) { back = std::move(f); });
  state.RegisterFunction("CallBack", [&] { back(); });
  Run(R"(
    Later(function() reached = coroutine.running() end)
    local co = coroutine.create(function() CallBack(); return coroutine.running() end)
    local ok, me = coroutine.resume(co)
    assert(ok, me)
    same = (me == reached)
  )");
  EXPECT_TRUE(Run("return same")->at(0).Bool());

  // A call by name from a coroutine runs on it too, and its results come back there.
  state.RegisterFunction("CallByName", [&] { return state.CallFunction("Where")->at(1).Number(); });
  Run(R"(
    function Where() where = coroutine.running() return 'x', 7 end
    local co = coroutine.create(function() return CallByName(), coroutine.running() end)
    local ok, n, me = coroutine.resume(co)
    assert(ok, n)
    same = n == 7 and me == where
  )");
  EXPECT_TRUE(Run("return same")->at(0).Bool());
}

}  // namespace

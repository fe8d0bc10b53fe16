// The script runtime manager: creation, start, dotted calls, bundles, errors and closing.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/destruction.h"
#include "lua/script_looper.h"
#include "lua_host_fixture.h"
#include "scripting/lua_loader.h"

namespace vuz {
namespace {

using scripttest::LuaHostTest;

using LuaManagerTest = LuaHostTest;

// Covers what adding the manager sets up by itself: no Main.lua is written and InitStart is not
// called, yet the modules, the global functions and the bound classes must be there.
TEST_F(LuaManagerTest, CreationOpensModulesBindingsAndRoutines) {
  LuaManager* mgr = AddLuaManager();
  ASSERT_NE(mgr->State(), nullptr);
  // cjson.safe returns nil for bad input where plain cjson raises an error, so the second result
  // also shows that the two modules are distinct.
  auto r = Run(mgr, R"(
    local cjson, safe = require("cjson"), require("cjson.safe")
    return cjson.encode({1, 2}), safe.decode("{bad") == nil, type(lpeg), type(bit.band),
           type(WaitForSeconds), type(StopCoroutine), type(Harnwick.Util),
           type(LoadingComponent), type(Harnwick.LuaManager)
  )");
  ASSERT_TRUE(r);
  std::vector<std::string> got;
  // Flattens the results to text for a single comparison; the one boolean among them is spelled
  // out by hand.
  for (auto& v : *r) got.push_back(v.IsBool() ? (v.Bool() ? "true" : "false") : v.String());
  EXPECT_EQ(got, (std::vector<std::string>{"[1,2]", "true", "table", "function", "function",
                                           "function", "table", "table", "table"}));
  // The protocol-buffer openers have no library here: one information line, no warning.
  EXPECT_TRUE(
      log->Contains("native modules without a library in this build (not opened): luaopen_pb, "
                    "luaopen_sproto_core, luaopen_protobuf_c",
                    engine::LogLevel::Info));
  EXPECT_EQ(log->Count("native module"), 1);
  // Neither the setup nor the chunk may leave values on the Lua stack, where they would pile up
  // over later calls.
  EXPECT_EQ(mgr->State()->GetTop(), 0);
}

TEST_F(LuaManagerTest, InitStartRunsMainAndRaisesFrameEvents) {
  LuaManager* mgr = StartedManager();
  EXPECT_TRUE(log->Contains("Main ran", engine::LogLevel::Info));
  ASSERT_NE(mgr->Looper(), nullptr);
  EXPECT_EQ(&mgr->Looper()->GetGameObject(), &mgr->GetGameObject());
  // The Main in kMainLua adds a function to UpdateBeat that raises `beats` by one, so three frames
  // must give exactly 3. A higher number would mean that InitStart raised an event itself or that
  // events were doubled.
  engine.RunFrames(3);
  auto r = Run(mgr, "return beats");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0].Number(), 3);
  EXPECT_EQ(mgr->Loader()->SearchPaths(), std::vector<std::string>{Util::DataPath() + "lua"});
}

// "x = 1" is a valid script, so loading succeeds and the lookup of Main is what fails. No looper
// may be left on the object, or frames would go on driving a runtime that did not start.
TEST_F(LuaManagerTest, MainLuaWithoutMainFailsBeforeTheLooper) {
  WriteMain("x = 1");
  LuaManager* mgr = AddLuaManager();
  EXPECT_THROW(mgr->InitStart(), lua::LuaError);
  EXPECT_TRUE(log->Contains("Main does not exist"));
  EXPECT_EQ(mgr->Looper(), nullptr);
  EXPECT_EQ(mgr->GetGameObject().GetComponent<lua::ScriptLooper>(), nullptr);
}

TEST_F(LuaManagerTest, CallFunctionByDottedName) {
  LuaManager* mgr = StartedManager();
  Run(mgr, R"(
    function f(a, b) return "f", a + b end
    Game = {OnInitOK = function() return "ok" end}
    A = {B = {f = function(x) return "A.B.f " .. x end}}
    function none() end
    function null() return nil end
  )");
  // The names have no dot, one dot and two dots. The first case also checks that several results
  // keep their order; its sum 1 + 2 is read back as the text "3".
  struct Case {
    const char* name;
    std::vector<lua::LuaValue> args;
    std::vector<std::string> results;
  } cases[] = {
      {"f", {1, 2}, {"f", "3"}},
      {"Game.OnInitOK", {}, {"ok"}},
      {"A.B.f", {"x"}, {"A.B.f x"}},
  };
  for (const Case& c : cases) {
    auto r = mgr->CallFunction(c.name, c.args);
    ASSERT_TRUE(r) << c.name;
    std::vector<std::string> got;
    for (auto& v : *r) got.push_back(v.String());
    EXPECT_EQ(got, c.results) << c.name;
  }
  // The lookup breaks at a different place for each name: no such global, no such field in a
  // table, a missing table in the middle, and a step into `f`, which is a function and not a
  // table. All give an empty result and a log line rather than an exception.
  for (const char* missing : {"nope", "Game.Nope", "A.C.f", "A.B.f.g"}) {
    EXPECT_FALSE(mgr->CallFunction(missing)) << missing;
    EXPECT_TRUE(log->Contains(std::string("Lua function ") + missing + " does not exist"));
  }
  EXPECT_FALSE(mgr->CallFunction("none"));  // no result is none, like a missing function
  auto nil = mgr->CallFunction("null");
  ASSERT_TRUE(nil);
  // An explicit nil counts as one result, so a caller can tell `return nil` from a function that
  // returns nothing.
  ASSERT_EQ(nil->size(), 1u);
  EXPECT_TRUE((*nil)[0].IsNil());
}

TEST_F(LuaManagerTest, CallMethodNeedsARegisteredManager) {
  // Nothing registered under "LuaManager" in this engine: nothing is called.
  EXPECT_EQ(AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua), nullptr);
  EXPECT_FALSE(Util::CallMethod("Game", "OnInitOK"));
  // Without a manager the call ends before any function lookup, so the message about a missing
  // function must not appear either.
  EXPECT_FALSE(log->Contains("does not exist"));

  LuaManager* mgr = StartedManager();
  Run(mgr, "Game = {OnInitOK = function(n) Harnwick.Util.Log('OnInitOK ' .. n) return n end}");
  auto r = Util::CallMethod("Game", "OnInitOK", {7});
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0].Number(), 7);
  EXPECT_TRUE(log->Contains("OnInitOK 7"));
}

// A script path picks its bundle by folder: "Logic/Game" is read from lua_logic as Game.lua.bytes,
// and "common/stdlib/x.lua" from lua_common_stdlib as x.lua.bytes. The folder is lower-cased, its
// slashes become underscores, and the .lua ending may be left out.
TEST_F(LuaManagerTest, ScriptsComeFromTheirFolderBundles) {
  WriteMain();
  WriteBundle("lua/lua_logic.zbund", {{"Game.lua.bytes", "Game = {where = 'logic'}"}});
  WriteBundle("lua/lua_common_stdlib.zbund", {{"x.lua.bytes", "stdlib_x = true"}});
  // lua/lua_misc.zbund is absent and lua/lua_view.zbund is no bundle at all.
  std::ofstream(Util::DataPath() + "lua/lua_view.zbund") << "not a zip";
  LuaManager* mgr = AddLuaManager();
  // Must not throw although one bundle is absent and another is unreadable; the loss shows up when
  // a script from such a bundle is asked for, as with misc/x below.
  mgr->InitStart();
  mgr->DoFile("Logic/Game");
  mgr->DoFile("common/stdlib/x.lua");
  auto r = Run(mgr, "return Game.where, stdlib_x");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0].String(), "logic");
  EXPECT_TRUE((*r)[1].Bool());
  EXPECT_THROW(mgr->DoFile("misc/x"), lua::LuaError);
  std::vector<std::string> shortNames;
  for (auto& [name, bundle] : mgr->Loader()->Bundles()) shortNames.push_back(name);
  // The absent and the unreadable bundle are not listed, and the names come in sorted order.
  EXPECT_EQ(shortNames, (std::vector<std::string>{"lua", "lua_common_stdlib", "lua_logic"}));
}

TEST_F(LuaManagerTest, AddBundleLowerCasesThePathAndTheShortName) {
  WriteBundle("lua/lua_view.zbund", {{"V.lua.bytes", "v = 1"}});
  LuaManager* mgr = AddLuaManager();
  // The file on disk has a lower-case name, so on a case-sensitive file system this is found only
  // if the path is lower-cased before opening.
  mgr->Loader()->AddBundle("lua/LUA_View.zbund");
  // Adding a bundle that does not exist is no error and leaves no entry, hence the size of 1
  // below.
  mgr->Loader()->AddBundle("lua/lua_absent.zbund");
  ASSERT_EQ(mgr->Loader()->Bundles().size(), 1u);
  EXPECT_EQ(mgr->Loader()->Bundles().begin()->first, "lua_view");
  EXPECT_EQ(LuaLoader::ShortName("lua/lua_common_stdlib.zbund"), "lua_common_stdlib");
  EXPECT_TRUE(mgr->Loader()->ReadFile("View/V"));
}

TEST_F(LuaManagerTest, ScriptErrorsReachTheCallerWithTraceback) {
  WriteMain();
  WriteBundle("lua/lua_logic.zbund",
              {{"Bad.lua.bytes", "local x = = 1"},
               {"Boom.lua.bytes", "function Boom() error('boom here') end"}});
  LuaManager* mgr = AddLuaManager();
  mgr->InitStart();
  EXPECT_THROW(mgr->DoFile("Logic/Bad"), lua::LuaError);
  // Running the file only defines Boom; the error is raised by the call below.
  mgr->DoFile("Logic/Boom");
  // Caught by hand rather than with EXPECT_THROW, because the message and the traceback are
  // checked separately.
  try {
    mgr->CallFunction("Boom");
    FAIL() << "no error";
  } catch (const lua::LuaError& e) {
    EXPECT_NE(e.Message().find("boom here"), std::string::npos) << e.Message();
    EXPECT_NE(e.Traceback().find("Boom"), std::string::npos) << e.Traceback();
  }
  try {
    // Here the error starts in host code, in a bound function given a file that does not exist,
    // and must still arrive as a LuaError.
    Util::CallMethod("Harnwick.Util", "md5file", {"/no/such/file"});
    FAIL() << "no error";
  } catch (const lua::LuaError& e) {
    EXPECT_NE(e.Message().find("md5file() fail, error:"), std::string::npos) << e.Message();
  }
}

TEST_F(LuaManagerTest, ClearMemoryRunsAFullCollection) {
  LuaManager* mgr = StartedManager();
  // The inner table is held by a weak value alone, so a full collection must clear the slot.
  Run(mgr, "weak = setmetatable({}, {__mode = 'v'}); weak[1] = {}");
  Util::ClearMemory();
  auto r = Run(mgr, "return weak[1] == nil");
  ASSERT_TRUE(r);
  EXPECT_TRUE((*r)[0].Bool());
}

TEST_F(LuaManagerTest, CloseDropsLooperStateAndLoader) {
  LuaManager* mgr = StartedManager();
  // A function handle taken before the close; it must turn false once its state is gone, rather
  // than keep pointing into it.
  lua::LuaFunction held = mgr->State()->GetFunction("Main");
  mgr->Close();
  engine.RunFrame();
  EXPECT_EQ(mgr->GetGameObject().GetComponent<lua::ScriptLooper>(), nullptr);
  EXPECT_EQ(mgr->State(), nullptr);
  EXPECT_EQ(mgr->Loader(), nullptr);
  EXPECT_FALSE(held);
  EXPECT_THROW(mgr->CallFunction("Main"), lua::LuaError);
  EXPECT_THROW(mgr->DoFile("Main.lua"), lua::LuaError);
  // With no state left, these two calls must do nothing; an exception from either would fail the
  // test.
  mgr->LuaGC();
  Util::ClearMemory();
}

// The manager gives up its state at once, so State() is null as soon as the call is back, but the
// Lua state itself lives until the next frame. Closing it inside the call would free the stack
// that CloseNow is still running on.
TEST_F(LuaManagerTest, CloseFromAScriptWaitsForTheCallToReturn) {
  LuaManager* mgr = StartedManager();
  Run(mgr, R"(
    function CloseNow()
      Harnwick.LuaManager.Close(LuaHelper_mgr)
      return "still running"
    end
  )");
  lua_State* L = mgr->State()->L();
  // Makes the manager a script global, so that CloseNow can pass it as self in a call written with
  // a dot.
  lua::Push(L, static_cast<LuaManager*>(mgr));
  lua_setglobal(L, "LuaHelper_mgr");
  auto r = mgr->CallFunction("CloseNow");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0].String(), "still running");
  EXPECT_EQ(mgr->State(), nullptr);
  EXPECT_TRUE(
      log->Contains("LuaManager.Close was called from a script", engine::LogLevel::Warning));
  engine.RunFrame();  // the state closes here
  EXPECT_THROW(mgr->CallFunction("CloseNow"), lua::LuaError);
}

// The manager destroyed by a script running on it, from a later call and from Main: the
// state closes once the call is back, and nothing runs on it or on the manager before.
TEST_F(LuaManagerTest, DestroyedByItsOwnScriptTheStateClosesAfterTheCall) {
  LuaManager* mgr = StartedManager();
  // The script keeps its reference `m` after the destruction. pcall catches the refusal of
  // m.DoFile, so the message comes back as the second result and the function can still finish.
  Run(mgr, R"(
    function DestroyMe()
      local m = GameObject.Find('GameManager'):GetComponent('LuaManager')
      Object.DestroyImmediate(m)
      local ok, err = pcall(m.DoFile, m, 'Main.lua')
      return 'still running', err
    end)");
  // Called through its own handle and not through the manager, which is destroyed during the call.
  // `mgr` must not be used after that, so the later checks go through the facade.
  lua::LuaFunction f = mgr->State()->GetFunction("DestroyMe");
  auto r = f.Call({});
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0].String(), "still running");
  EXPECT_NE((*r)[1].String().find("LuaManager.DoFile: the LuaManager is destroyed"),
            std::string::npos)
      << (*r)[1].String();
  EXPECT_EQ(AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua), nullptr);
  EXPECT_FALSE(Util::CallMethod("Game", "OnInitOK"));
  engine.RunFrame();  // the state closes here
  EXPECT_FALSE(f);
}

// InitStart has to notice that Main destroyed the manager it is running on: it must return without
// an exception and must not add a looper afterwards. As `mgr` is dangling from then on, the checks
// find the manager and the object by name.
TEST_F(LuaManagerTest, MainDestroyingTheManagerEndsInitStart) {
  WriteMain(R"(
    function Main()
      Object.DestroyImmediate(GameObject.Find('GameManager'):GetComponent('LuaManager'))
    end)");
  LuaManager* mgr = AddLuaManager();
  mgr->InitStart();
  engine.RunFrames(2);
  EXPECT_EQ(AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua), nullptr);
  EXPECT_EQ(engine::SceneObject::Find("GameManager")->GetComponent<lua::ScriptLooper>(), nullptr);
}

// Close from a script: what the script calls after it is refused with one prefix.
TEST_F(LuaManagerTest, CallsAfterCloseSayTheRuntimeIsClosed) {
  LuaManager* mgr = StartedManager();
  // pcall returns a success flag first, which `_` drops, and then the error text. The last call
  // passes an object of another class as self, and its message must be about self even though the
  // runtime is closed too.
  Run(mgr, R"(
    function CloseThenCall()
      local m = GameObject.Find('GameManager'):GetComponent('LuaManager')
      m:Close()
      local _, doFile = pcall(m.DoFile, m, 'Main.lua')
      local _, call = pcall(m.CallFunction, m, 'Main')
      local _, wrongSelf = pcall(m.DoFile, Harnwick.Util.New(), 'Main.lua')
      return doFile, call, wrongSelf
    end)");
  auto r = mgr->CallFunction("CloseThenCall");
  ASSERT_TRUE(r);
  // Compared in full, so a script position or a second prefix in front of the message would fail.
  EXPECT_EQ((*r)[0].String(), "LuaManager.DoFile: the script runtime is closed");
  EXPECT_EQ((*r)[1].String(), "LuaManager.CallFunction: the script runtime is closed");
  EXPECT_EQ((*r)[2].String(), "LuaManager.DoFile: self is not a LuaManager (call it with ':')");
}

// Adding a second manager must not turn the first one's script lookup over to the second. The
// module lives in a bundle the first manager loaded, and both ways to it are tried afterwards:
// require with a dotted name and DoFile with a slash.
TEST_F(LuaManagerTest, ASecondManagerLeavesTheFirstItsLoader) {
  WriteMain();
  WriteBundle("lua/lua_logic.zbund", {{"Mod.lua.bytes", "return 'from the bundle'"}});
  LuaManager* mgr = AddLuaManager();
  mgr->InitStart();
  Run(mgr, "second = GameObject.New('Second'):AddComponent('LuaManager')");
  EXPECT_EQ(Run(mgr, "return require('Logic.Mod')")->at(0).String(), "from the bundle");
  EXPECT_NO_THROW(mgr->DoFile("Logic/Mod"));
}

}  // namespace
}  // namespace vuz

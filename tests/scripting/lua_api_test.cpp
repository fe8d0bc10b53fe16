// The host classes as scripts see them, asserted from Lua.
#include <gtest/gtest.h>

#include "app/app_const.h"
#include "delivery/game_manager.h"
#include "engine/core/scene_object.h"
#include "lua_host_fixture.h"
#include "scripting/timer_manager.h"

namespace vuz {
namespace {

// Gives each test a started manager and Check, which turns a Lua assert into a test failure. Most
// expectations therefore live in the Lua chunks, and C++ assertions follow where a value has to be
// seen from the host side.
class LuaApiTest : public scripttest::LuaHostTest {
 protected:
  LuaApiTest() { mgr = StartedManager(); }
  ~LuaApiTest() override {
    // These are statics that outlive the test, so values written by a script are put back before
    // the next test starts.
    AppConst::WebUrl.clear();
    AppConst::SocketPort = 0;
  }
  // Runs a chunk of asserts; a failing one fails the test with its message.
  void Check(const std::string& chunk) {
    try {
      Run(mgr, chunk);
    } catch (const lua::LuaError& e) {
      // The Lua error ends the chunk at its first failing assert, but this failure is non-fatal,
      // so C++ expectations after Check still run.
      ADD_FAILURE() << e.what();
    }
  }
  LuaManager* mgr = nullptr;
};

// Whole-number bounds draw an integer with the upper bound left out, so Random(3, 4) must be 3;
// fractional bounds draw a float. The refused pairs sit outside those types: 2^31 is one above the
// largest 32-bit int, 1e39 is above the largest float, and NaN or infinity fits no range.
// CallMethod returns its results as a table, so Add(2, 3) gives 5 in slot 1 and "sum" in slot 2,
// while a missing function gives nil.
TEST_F(LuaApiTest, Util) {
  Check(R"(
    local Util = Harnwick.Util
    assert(Util.md5("abc") == "900150983cd24fb0d6963f7d28e17f72")
    assert(Util.Int("12") == 12 and Util.Int(2.5) == 2 and Util.Int(nil) == 0)
    assert(Util.Long(12) == "12", "64-bit numbers come back as text")
    assert(Util.Float("1.25") == 1.25 and Util.Uid("a_b_7") == "7")
    local r = Util.Random(3, 4); assert(r == 3)
    local f = Util.Random(0.5, 0.75); assert(f >= 0.5 and f <= 0.75)
    -- bounds the drawn type cannot hold are refused, not cast
    for _, b in ipairs({{1e300, 2e300}, {-math.huge, math.huge}, {0/0, 1}, {1, 0/0},
                        {2^31, 2^31 + 1}, {0.5, 1e39}}) do
      local ok, err = pcall(Util.Random, b[1], b[2])
      assert(not ok and err:find("Util.Random: ", 1, true), tostring(b[1]) .. " " .. tostring(err))
    end
    assert(Util.DataPath:sub(-9) == "/vuzozez/", Util.DataPath)
    assert(Util.CheckEnvironment() and Util.CheckRuntimeFile() == 0)
    assert(type(Util.GetTime()) == "string")
    local ok, err = pcall(Util.Int, "x")
    assert(not ok and err:find("Int"), err)
    local u = Util.New()
    assert(tostring(u) == "Util" and u ~= Util.New(), tostring(u))
    Game = {Add = function(a, b) return a + b, "sum" end}
    local out = Util.CallMethod("Game", "Add", 2, 3)
    assert(out[1] == 5 and out[2] == "sum")
    assert(Util.CallMethod("Game", "Missing") == nil)
  )");
}

// Assigning to AppName must raise an error, while WebUrl, SocketPort and UpdateMode accept writes.
TEST_F(LuaApiTest, AppConst) {
  Check(R"(
    local C = Harnwick.AppConst
    assert(C.DebugMode == 1 and C.ExampleMode == 0 and C.LuaByteMode == 0)
    assert(C.LuaBundleMode == 0 and C.TimerInterval == 1 and C.GameFrameRate == 30)
    assert(C.AppName == "VuzOzez" and C.AppPrefix == "VuzOzez_" and C.ExtName == ".zbund")
    assert(C.AssetDir == "StreamingAssets" and C.LuaTempDir == "Lua/")
    assert(not pcall(function() C.AppName = "x" end), "read-only")
    C.WebUrl = "http://updates.test/StreamingAssets/"
    C.SocketPort = 9000
    C.UpdateMode = true
    assert(C.WebUrl == "http://updates.test/StreamingAssets/" and C.SocketPort == 9000)
    assert(C.New() ~= nil)
  )");
  // Reading the statics from C++ proves that the script's assignments reached the host and did not
  // stay in a Lua table.
  EXPECT_EQ(AppConst::WebUrl, "http://updates.test/StreamingAssets/");
  EXPECT_EQ(AppConst::SocketPort, 9000);
  EXPECT_TRUE(AppConst::UpdateMode);
  // The fixture's destructor does not restore this flag, so the test does it itself.
  AppConst::UpdateMode = false;
}

TEST_F(LuaApiTest, ManagersAndRegistry) {
  AppFacade::Instance().AddManager<TimerManager>(ManagerName::Timer);
  lua_State* L = mgr->State()->L();
  // Push leaves the object on the Lua stack and lua_setglobal pops it, so each pair keeps the
  // stack balanced.
  lua::Push(L, AppFacade::Instance().GetManager<TimerManager>(ManagerName::Timer));
  lua_setglobal(L, "timers");
  lua::Push(L, mgr);
  lua_setglobal(L, "luaMgr");
  Check(R"(
    timers.Interval = 0.5
    assert(timers.Interval == 0.5)
    timers:AddTimerEvent(nil)
    assert(luaMgr:CallFunction("tostring", 5)[1] == "5")
    assert(luaMgr:CallFunction("NoSuchFunction") == nil)
    assert(luaMgr.gameObject:GetComponent("LuaManager") == luaMgr, "__eq by object")
    assert(tostring(luaMgr):find("LuaManager"), tostring(luaMgr))
    assert(Harnwick.LuaManager.InitStart and Harnwick.GameManager and Harnwick.PanelManager)
    assert(Harnwick.SoundManager and Harnwick.ThreadManager and Harnwick.TipsManager)
    assert(Manager and Base and View and RewardedVideoMgr and LoadingComponent)
    assert(luaMgr.gameObject.name == "GameManager", "a manager is a component too")
  )");
  // The interval set by the script is read back through the registry, which shows that Lua worked
  // on the registered manager itself.
  EXPECT_FLOAT_EQ(AppFacade::Instance().GetManager<TimerManager>(ManagerName::Timer)->Interval(),
                  0.5f);
}

// The same function must accept the date table as its first argument when called with a dot, and
// as its second when called with a colon, where gm comes first. The expected value comes from
// os.time, so the test holds in whatever time zone the machine uses.
TEST_F(LuaApiTest, ConvertDateTimeIntIsBothStaticAndMethod) {
  // Switched off, so the boot manager never wakes and starts a boot.
  engine::SceneObject* host = engine::SceneObject::Create("Boot");
  host->SetActive(false);
  lua::Push(mgr->State()->L(), host->AddComponent<GameManager>());
  lua_setglobal(mgr->State()->L(), "gm");
  Check(R"(
    local t = {year = 2024, month = 1, day = 15, hour = 10, min = 20, sec = 30}
    assert(Harnwick.GameManager.ConvertDateTimeInt(t) == os.time(t))
    assert(gm:ConvertDateTimeInt(t) == os.time(t))
    local ok, err = pcall(gm.ConvertDateTimeInt, gm, "today")
    assert(not ok and err:find("date table"), err)
  )");
}

}  // namespace
}  // namespace vuz

// The lifecycle relay: what the script hears, and the pause rule for frames and steps.
#include <gtest/gtest.h>

#include "ads/rewarded_video_mgr.h"
#include "engine/core/destruction.h"
#include "lua_host_fixture.h"
#include "scripting/lua_mono_component.h"

namespace vuz {
namespace {

using engine::SceneObject;

class LuaMonoComponentTest : public scripttest::LuaHostTest {
 protected:
  LuaMonoComponentTest() {
    mgr = StartedManager();
    Run(mgr, "heard = {}; function Relay(what) heard[#heard + 1] = what end");
    relay = mgr->State()->GetFunction("Relay");
  }
  // The relayed names, runs of one name shortened to "Name*".
  std::string Heard() {
    auto r = Run(mgr, R"(
      local out, last = {}, nil
      for _, w in ipairs(heard) do
        if w == last then out[#out] = w .. "*" elseif out[#out] ~= w .. "*" then out[#out + 1] = w end
        last = w
      end
      heard = {}
      return table.concat(out, " "))");
    return (*r)[0].String();
  }

  LuaManager* mgr = nullptr;
  lua::LuaFunction relay;
};

TEST_F(LuaMonoComponentTest, HandleSetAfterAddingMissesAwake) {
  SceneObject* go = SceneObject::Create("Mono");
  go->AddComponent<LuaMonoComponent>()->SetLuaCallback(relay);
  engine.RunSeconds(0.1);  // several frames and physics steps
  engine::Destroy(go);
  engine.RunFrame();
  std::string heard = Heard();
  EXPECT_EQ(heard.rfind("Start ", 0), 0u) << heard;
  EXPECT_NE(heard.find("Update*"), std::string::npos) << heard;
  EXPECT_NE(heard.find("FixedUpdate"), std::string::npos) << heard;
  EXPECT_EQ(heard.find("Awake"), std::string::npos) << heard;
  EXPECT_EQ(heard.substr(heard.size() - 9), "OnDestroy") << heard;
  EXPECT_TRUE(relay);  // dropped, not disposed
}

TEST_F(LuaMonoComponentTest, InactiveObjectRelaysAwakeWhenActivated) {
  SceneObject* go = SceneObject::Create("Mono");
  go->SetActive(false);
  go->AddComponent<LuaMonoComponent>()->SetLuaCallback(relay);
  go->SetActive(true);
  EXPECT_EQ(Heard(), "Awake");
}

TEST_F(LuaMonoComponentTest, NoFramesOrStepsWhileAnAdvertPlays) {
  auto* ads = SceneObject::Create("Ads")->AddComponent<RewardedVideoMgr>();
  ads->isAdPlaying = true;
  SceneObject* go = SceneObject::Create("Mono");
  go->AddComponent<LuaMonoComponent>()->SetLuaCallback(relay);
  engine.RunSeconds(0.1);
  EXPECT_EQ(Heard(), "Start");
  ads->isAdPlaying = false;
  engine.RunFrame();
  EXPECT_NE(Heard().find("Update"), std::string::npos);
  ads->isAdPlaying = true;
  engine::Destroy(go);
  engine.RunFrame();
  EXPECT_EQ(Heard(), "OnDestroy");
}

// A callback that destroys its own object or component, then raises: the error is logged
// under the names read before the call, and nothing reads the freed component.
TEST_F(LuaMonoComponentTest, CallbackDestroyingItsOwnerThenRaisingIsLoggedByName) {
  Run(mgr, R"(
    function Killer(what)
      if what ~= target then return end
      local go = GameObject.Find('Mono')
      Object.DestroyImmediate(victim == 'object' and go or go:GetComponent('LuaMonoComponent'))
      error('boom in ' .. what)
    end)");
  lua::LuaFunction killer = mgr->State()->GetFunction("Killer");
  for (const char* callback : {"Awake", "Start", "Update", "FixedUpdate"}) {
    for (const char* victim : {"object", "component"}) {
      SCOPED_TRACE(std::string(callback) + " destroys its " + victim);
      Run(mgr, std::string("target = '") + callback + "'; victim = '" + victim + "'");
      SceneObject* go = SceneObject::Create("Mono");
      go->SetActive(false);  // so that Awake comes after the handle is set
      go->AddComponent<LuaMonoComponent>()->SetLuaCallback(killer);
      go->SetActive(true);
      engine.RunSeconds(0.05);
      EXPECT_EQ(log->Count(std::string("LuaMonoComponent.") + callback + " failed: "), 1);
      EXPECT_EQ(log->Count(std::string("boom in ") + callback), 1);
      if (SceneObject* left = SceneObject::Find("Mono")) {
        EXPECT_EQ(left->GetComponent<LuaMonoComponent>(), nullptr);
        engine::DestroyImmediate(left);
      }
      log->Clear();
    }
  }
}

}  // namespace
}  // namespace vuz

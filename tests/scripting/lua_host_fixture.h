#pragma once
// A fresh engine with a data directory of our own, script bundles written into it by the
// engine's bundle writer, and a "GameManager" object to carry the LuaManager.
#include <filesystem>
#include <map>
#include <string>

#include "app/app_facade.h"
#include "app/manager_name.h"
#include "delivery/util.h"
#include "engine/assets/bundle_writer.h"
#include "engine/core/scene_object.h"
#include "engine/platform/application.h"
#include "support/temp_dir.h"
#include "lua/lua_error.h"
#include "scripting/lua_manager.h"
#include "support/engine_fixture.h"

namespace vuz::scripttest {

// A Main.lua whose Main logs and counts frames through UpdateBeat.
inline constexpr const char* kMainLua = R"(
beats = 0
function Main()
  Harnwick.Util.Log("Main ran")
  UpdateBeat:Add(function() beats = beats + 1 end)
end
)";

class LuaHostTest : public testsupport::EngineTest {
 protected:
  LuaHostTest() : saved_(engine::Application::Config()) {
    engine::ApplicationConfig c = saved_;
    c.persistentDataPath = dir_.path();
    engine::Application::Configure(c);
    engine::SceneObject::Create("GameManager");
  }
  ~LuaHostTest() override { engine::Application::Configure(saved_); }

  // Writes data directory + `bundle` holding the scripts (asset name -> text).
  void WriteBundle(const std::string& bundle, const std::map<std::string, std::string>& scripts) {
    engine::BundleWriter writer;
    for (const auto& [name, text] : scripts)
      writer.Add(name, engine::AssetClass::TextAsset,
                 std::vector<uint8_t>(text.begin(), text.end()));
    std::filesystem::path path = Util::DataPath() + bundle;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(writer.Write(path.string()));
  }
  void WriteMain(const std::string& text = kMainLua) {
    WriteBundle("lua/lua.zbund", {{"Main.lua.bytes", text}});
  }

  LuaManager* AddLuaManager() {
    return AppFacade::Instance().AddManager<LuaManager>(ManagerName::Lua);
  }
  // A manager that has run InitStart on a Main.lua that defines Main.
  LuaManager* StartedManager() {
    WriteMain();
    LuaManager* mgr = AddLuaManager();
    mgr->InitStart();
    return mgr;
  }
  lua::LuaResults Run(LuaManager* mgr, const std::string& chunk) {
    return mgr->State()->DoString(chunk, "test");
  }

 private:
  testsupport::TempDir dir_;
  engine::ApplicationConfig saved_;
};

}  // namespace vuz::scripttest

// The sample scripts packed by the real packer, installed into a data directory and run by
// the script runtime manager in-process: Main, frame events, Version and Game.OnInitOK.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/app_facade.h"
#include "app/manager_name.h"
#include "delivery/util.h"
#include "engine/core/scene_object.h"
#include "engine/platform/application.h"
#include "scripting/lua_loader.h"
#include "scripting/lua_manager.h"
#include "support/child_process.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;

class ScriptBootTest : public testsupport::EngineTest {
 protected:
  // The order counts: the packer fills dir / "package", the configuration then points at the
  // temporary directory, and only after that is Util::DataPath() asked where the scripts go.
  ScriptBootTest() : saved(engine::Application::Config()) {
    auto run = testsupport::RunProgram(VUZ_BINARY_DIR "/apps/pack/vuzozez-pack",
                                       {VUZ_BINARY_DIR "/content-staged", dir / "package"});
    // Kept in a flag because gtest's ASSERT macros cannot be used in a constructor; the test
    // asserts it before it touches the scripts.
    packed = run.exitCode == 0;
    engine::ApplicationConfig c = saved;
    c.persistentDataPath = dir / "persistent";
    engine::Application::Configure(c);
    if (packed) {
      fs::create_directories(Util::DataPath());
      fs::copy(dir / "package/StreamingAssets", Util::DataPath(), fs::copy_options::recursive);
    }
    engine::SceneObject::Create("GameManager");
  }
  // The configuration is shared by the process, so it is put back for later tests. This body runs
  // before dir is destroyed.
  ~ScriptBootTest() override { engine::Application::Configure(saved); }

  testsupport::TempDir dir;
  engine::ApplicationConfig saved;
  bool packed = false;
};

TEST_F(ScriptBootTest, PackedScriptsStartAndTheGameIsToldItIsReady) {
  ASSERT_TRUE(packed);
  LuaManager* mgr = AppFacade::Instance().AddManager<LuaManager>(ManagerName::Lua);
  ASSERT_NE(mgr, nullptr);
  mgr->InitStart();
  // Compares the whole text and the level: a longer line such as "Main: first frame, dt 0.016"
  // must not pass for "Main".
  auto entries = log->Entries();
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const engine::LogEntry& e) {
    return e.text == "Main" && e.level == engine::LogLevel::Info;
  }));
  EXPECT_EQ(mgr->Loader()->Bundles().count("lua"), 1u);
  EXPECT_EQ(mgr->Loader()->Bundles().count("lua_logic"), 1u);

  // Five frames run, so the script's own counter must read 5: a frame event lost or delivered
  // twice would show.
  engine.RunFrames(5);
  auto frames = mgr->CallFunction("FrameCount");
  ASSERT_TRUE(frames);
  EXPECT_EQ((*frames)[0].Number(), 5);
  EXPECT_TRUE(log->Contains("Main: first frame, dt 0.016"));

  // The file is run first because CallMethod finds the module by its name.
  mgr->DoFile("Version");
  auto version = Util::CallMethod("Version", "GetVersion");
  ASSERT_TRUE(version);
  EXPECT_EQ((*version)[0].Number(), 3);

  mgr->DoFile("Logic/Game");
  Util::CallMethod("Game", "OnInitOK");
  EXPECT_EQ(log->Count("Game.OnInitOK"), 1);
  EXPECT_FALSE(log->Contains("does not exist"));
}

}  // namespace
}  // namespace vuz

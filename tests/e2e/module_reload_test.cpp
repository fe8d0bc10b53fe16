// Live reload of `local M = {} ... return M` modules in the booted sample game: the old table
// keeps its identity and the fields other files put in it, the new functions see it, and the
// installed bundle only ever gets scripts that were reloaded.
#include <gtest/gtest.h>

#include "delivery_game.h"
#include "engine/assets/bundle_index.h"
#include "engine/assets/zip_archive.h"
#include "live_reload.h"
#include "scripted_game.h"
#include "support/temp_dir.h"

namespace deliverytest {
namespace {

// The text of `asset` in the installed bundle `bundle`.
std::string InstalledScript(const std::string& bundle, const std::string& asset) {
  auto zip = engine::ZipArchive::OpenFile(bundle);
  if (!zip) return "";
  auto bytes = zip->Read("assets/" + asset);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "";
}

class ModuleReloadTest : public ::testing::Test {
 protected:
  // The sample game (with `extra` scripts) packed and booted, with a live reload on its
  // sources.
  void Boot(const std::map<std::string, std::string>& extra = {}) {
    ASSERT_FALSE(e2etest::PackScriptedGame(dir.path(), "", {}, extra).empty());
    game = std::make_unique<DeliveryGame>(dir / "persistent", engine::RuntimePlatform::Android,
                                          dir / "package");
    ASSERT_TRUE(game->Boot()) << game->LogText();
  }
  // Writes `path` under content/ and lets the live reload see it.
  void Edit(const std::string& path, const std::string& text) {
    WriteFile(content / path, text);
    reload->ReloadNow();
  }
  std::string Bundle() const { return dir / "persistent/vuzozez/lua/lua_logic.zbund"; }

  testsupport::TempDir dir;
  fs::path content = dir / "content";
  std::unique_ptr<DeliveryGame> game;
  std::unique_ptr<vuz::LiveReload> reload;
};

// Saving the play field during a level: one field and one turret still, the level's rules
// (hooks Level.lua put into the module) stay, the edited function runs and sees the table.
TEST_F(ModuleReloadTest, ThePlayFieldReloadedDuringALevelKeepsTheLevelsRules) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  reload = std::make_unique<vuz::LiveReload>(content);
  ASSERT_TRUE(game->RunUntil([&] { return game->log->Contains("Level: started"); }, 1200))
      << game->LogText();
  ASSERT_TRUE(game->RunScript(R"(
    local PF = require("Logic/PlayField")
    Parent = Harnwick.LuaHelper.GetDefultObjectManager().MainGameParent.transform
    Before = {pf = PF, died = PF.OnDied, field = PF.field, rowSize = PF.rowSize,
              fields = Parent.childCount}
  )"));
  std::string text = ReadFile(content / "lua/Logic/PlayField.lua");
  std::string edited = text;
  edited.replace(edited.find("  state.rows = state.rows + 1\n"), 0,
                 "  Util.Log(\"row from the edited field\")\n");
  edited.replace(edited.rfind("return PlayField"), 0,
                 "function PlayField.FieldNow() return PlayField.field end\n");
  Edit("lua/Logic/PlayField.lua", edited);
  ASSERT_EQ(game->log->Count("live reload: Logic/PlayField.lua reloaded"), 1) << game->LogText();
  ASSERT_TRUE(game->RunScript(R"(
    local PF = require("Logic/PlayField")
    assert(PF == Before.pf, "the module table keeps its identity")
    assert(PF.OnDied == Before.died, "the level's hook stays")
    assert(PF.rowSize == Before.rowSize, "the level's tunable stays")
    assert(PF.FieldNow() == Before.field, "a new function sees the old table")
    PF.SpawnRow()
  )"));
  EXPECT_TRUE(game->log->Contains("row from the edited field")) << game->LogText();
  game->RunUntil([] { return false; }, 120);
  EXPECT_TRUE(game->RunScript("assert(Parent.childCount == Before.fields, 'one field')"));
  EXPECT_FALSE(game->log->Contains("", engine::LogLevel::Error)) << game->LogText();
}

// A module required by two others: both see its new functions and its kept state. A script
// broken when the game started, and one whose edit was refused, never reach the installed
// bundle when another script of their folder is reloaded.
TEST_F(ModuleReloadTest, AModuleRequiredByTwoOthersAndTheInstalledBundle) {
  auto shared = [](const std::string& version) {
    return "local Shared = {}\nShared.count = 0\nfunction Shared.Bump()\n"
           "  Shared.count = Shared.count + 1\n  return \"" +
           version + "\", Shared.count\nend\nreturn Shared\n";
  };
  auto user = [](const std::string& name) {
    return "local Shared = require(\"Logic/Shared\")\nlocal " + name + " = {}\nfunction " + name +
           ".Bump() return Shared.Bump() end\nreturn " + name + "\n";
  };
  ASSERT_NO_FATAL_FAILURE(Boot({{"lua/Logic/Shared.lua", shared("v1")},
                                {"lua/Logic/UserA.lua", user("UserA")},
                                {"lua/Logic/UserB.lua", user("UserB")}}));
  const std::string packedA = InstalledScript(Bundle(), "UserA.lua.bytes");
  const std::string packedB = InstalledScript(Bundle(), "UserB.lua.bytes");
  ASSERT_FALSE(packedA.empty());
  ASSERT_TRUE(game->RunScript(R"(
    A, B = require("Logic/UserA"), require("Logic/UserB")
    assert(A.Bump() == "v1") assert(B.Bump() == "v1")
  )"));
  WriteFile(content / "lua/Logic/UserB.lua", "broken before the start(\n");
  reload = std::make_unique<vuz::LiveReload>(content);

  Edit("lua/Logic/UserA.lua", "if then\n");  // refused
  EXPECT_TRUE(game->log->Contains("live reload: ")) << game->LogText();
  Edit("lua/Logic/Shared.lua", shared("v2"));
  ASSERT_TRUE(game->RunScript(R"(
    local va, na = A.Bump()
    local vb, nb = B.Bump()
    assert(va == "v2" and vb == "v2", "both users run the new function")
    assert(na == 3 and nb == 4, "the kept count goes on: " .. na .. ", " .. nb)
    assert(require("Logic/Shared").count == 4)
  )"));
  EXPECT_EQ(InstalledScript(Bundle(), "Shared.lua.bytes"), shared("v2"));
  EXPECT_EQ(InstalledScript(Bundle(), "UserA.lua.bytes"), packedA);
  EXPECT_EQ(InstalledScript(Bundle(), "UserB.lua.bytes"), packedB);
}

}  // namespace
}  // namespace deliverytest

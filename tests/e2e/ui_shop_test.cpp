// A package whose game script opens the shop panel, clicks its button through scripted input
// and shows a tip, run headless by the real executable.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/files.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The click handler is added before the tap is queued, both inside the panel's callback, so the
// button exists and listens when the tap lands. The tip is looked up half a second after the
// click, by its object name.
constexpr const char* kGame = R"(
local Util = Harnwick.Util
local LuaHelper = Harnwick.LuaHelper
Game = {}
function Game.OnInitOK()
  Util.Log("Game.OnInitOK")
  local pm = LuaHelper.GetPanelManager()
  pm:CreatePanel("Shop", function(panel)
    local buy = panel.transform:Find("BtnBuy").gameObject
    panel:GetComponent("LuaBehaviour"):AddClick(buy, function(go)
      Util.Log("ShopPanel: " .. go.name .. " clicked")
      LuaHelper.GetTipsManager():ShowTips("bought")
      pm:DelayCall(0.5, function()
        if GameObject.Find("tempTip") then Util.Log("tip on screen") end
      end)
    end)
    -- The buy button sits in the middle of the 1080 x 1920 screen.
    Input.QueueTap(540, 960)
  end)
end
return Game
)";

TEST(UiShopTest, TheScriptOpensTheShopClicksBuyThroughScriptedInputAndShowsATip) {
  testsupport::TempDir dir;
  fs::path content = fs::path(dir.path()) / "content";
  fs::copy(VUZ_BINARY_DIR "/content-staged", content, fs::copy_options::recursive);
  // fs::remove only returns false when the file is absent, so this holds with or without it.
  fs::remove(content / "CMakeLists.txt");
  // Replaces the staged script whole. It has to follow the copy, as fs::copy without an overwrite
  // option throws on a file that already exists.
  testsupport::WriteFile((content / "lua/Logic/Game.lua").string(), kGame);
  fs::path package = fs::path(dir.path()) / "package";
  auto pack = testsupport::RunProgram(VUZ_BINARY_DIR "/apps/pack/vuzozez-pack",
                                      {content.string(), package.string()});
  ASSERT_EQ(pack.exitCode, 0);
  // The run ends by itself after 4 seconds, which must cover the start, the panel's opening, the
  // tap and the half-second delay before the tip is logged.
  auto run =
      testsupport::RunProgram(testsupport::GameExecutable(),
                              {"--headless", "--package", package.string(), "--persistent-dir",
                               (fs::path(dir.path()) / "persistent").string(), "--seconds", "4"});
  // Each line gets its newline back, so the searches below can require that the line ends right
  // after the expected text.
  std::string all;
  for (const auto& l : run.lines) all += l + "\n";
  EXPECT_EQ(run.exitCode, 0) << all;
  EXPECT_NE(all.find("I ShopPanel: BtnBuy clicked\n"), std::string::npos) << all;
  EXPECT_NE(all.find("I tip on screen\n"), std::string::npos) << all;
  for (const auto& l : run.lines) EXPECT_NE(l.rfind("E ", 0), 0u) << l;
}

}  // namespace

// A package whose game script opens the shop panel, clicks its button through scripted input
// and shows a tip, run headless by the real executable.
#include <gtest/gtest.h>

#include <filesystem>

#include "scripted_game.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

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
  const std::string package =
      e2etest::PackScriptedGame(dir.path(), "", {}, {{"lua/Logic/Game.lua", kGame}});
  ASSERT_FALSE(package.empty());
  auto run = e2etest::RunHeadlessGame(package, dir / "persistent", "4");
  std::string all;
  for (const auto& l : run.lines) all += l + "\n";
  EXPECT_EQ(run.exitCode, 0) << all;
  EXPECT_NE(all.find("I ShopPanel: BtnBuy clicked\n"), std::string::npos) << all;
  EXPECT_NE(all.find("I tip on screen\n"), std::string::npos) << all;
  for (const auto& l : run.lines) EXPECT_NE(l.rfind("E ", 0), 0u) << l;
}

}  // namespace

// The sample game on the phone and tablet screens it is made for: at each size the menu, a
// level and the pause dialog are shown, a screenshot is written, and a script checks that
// every active button, the HUD's texts and the turret lie inside the screen, that the HUD's
// parts and the pause button do not cover one another, and that a tip's strip spans the
// screen's width.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "scripted_game.h"
#include "support/child_process.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Joined;

// Screen pixels of a UI element's rectangle through its root canvas (scaled) and the screen's
// centre; "inside" allows half a pixel of rounding.
constexpr const char* kCheck = R"lua(

local Log = Harnwick.Util.Log
local PlayField = setmetatable({}, {__index = function(_, k) return require("Logic/PlayField")[k] end})
local function RootScale(go)
  local t, f = go.transform, 1
  while t do
    local c = t.gameObject:GetComponent("Canvas")
    if c then f = c.scaleFactor end
    t = t.parent
  end
  return f
end
local function Bounds(go)
  local r = go.transform.rect
  local f = RootScale(go)
  local a = go.transform:TransformPoint(Vector3.New(r.x, r.y, 0))
  local b = go.transform:TransformPoint(Vector3.New(r.x + r.width, r.y + r.height, 0))
  local W, H = Screen.width, Screen.height
  return a.x * f + W / 2, a.y * f + H / 2, b.x * f + W / 2, b.y * f + H / 2
end
local function Check(go, what)
  if not go or not go.activeInHierarchy then return 0 end
  local W, H = Screen.width, Screen.height
  local x0, y0, x1, y1 = Bounds(go)
  if x0 < -0.5 or y0 < -0.5 or x1 > W + 0.5 or y1 > H + 0.5 then
    Log(string.format("outside: %s %s (%.0f,%.0f)-(%.0f,%.0f) of %dx%d", what, go.name, x0, y0, x1, y1, W, H))
  end
  return 1
end
-- Every active button (and, in a level, the HUD and the turret) under `root`.
local function CheckAll(root, what)
  local n = 0
  local function Walk(t)
    local go = t.gameObject
    if go.activeInHierarchy then
      if go:GetComponent("Button") or go:GetComponent("Text") then n = n + Check(go, what) end
      for i = 0, t.childCount - 1 do Walk(t:GetChild(i)) end
    end
  end
  Walk(root.transform)
  return n
end
-- No two of the HUD's texts and icons and the pause button cover one another, as laid out
-- (a counter's bump, which grows it for an instant, is finished first).
local function CheckOverlaps(field)
  local items = {field.transform:Find("BtnPause").gameObject}
  local top = field.transform:Find("TopContainer")
  for i = 0, top.childCount - 1 do
    local go = top:GetChild(i).gameObject
    if go.activeInHierarchy and (go:GetComponent("Text") or go:GetComponent("Image")) then
      table.insert(items, go)
    end
  end
  for _, go in ipairs(items) do go.transform:KillTweens(true) end
  for i = 1, #items do
    for j = i + 1, #items do
      local ax0, ay0, ax1, ay1 = Bounds(items[i])
      local bx0, by0, bx1, by1 = Bounds(items[j])
      if math.min(ax1, bx1) - math.max(ax0, bx0) > 1 and math.min(ay1, by1) - math.max(ay0, by0) > 1 then
        Log("overlap: " .. items[i].name .. " and " .. items[j].name)
      end
    end
  end
end
local frame = 0
UpdateBeat:Add(function()
  frame = frame + 1
  if frame == 150 then Log("checked menu " .. CheckAll(Menu.panel, "menu")) Menu.OnPlay() end
  if frame == 400 then
    local f = PlayField.field
    Log("checked level " .. CheckAll(f.transform:Find("TopContainer").gameObject, "hud") +
        Check(f.transform:Find("Tank").gameObject, "turret") +
        Check(f.transform:Find("TankBase").gameObject, "turret") +
        Check(f.transform:Find("BtnPause").gameObject, "level") +
        Check(f.transform:Find("FailLine").gameObject, "level"))
    CheckOverlaps(f)
    Tips.Show("a tip")
    Input.QueueKey(KeyCode.Escape)
  end
  if frame == 420 then
    local d = GameObject.Find("Canvas/UIRoot").transform:Find("Dialog").gameObject
    Log("checked dialog " .. CheckAll(d, "dialog"))
    -- A tip's strip spans the screen's width.
    local tip = GameObject.Find("Canvas/TipsRoot/tempTip")
    local x0, _, x1 = Bounds(tip)
    Log(string.format("tip strip %.0f of %d", x1 - x0, Screen.width))
  end
end)
)lua";

// The script counts its own frames: at 150 it checks the menu and starts a level, at 400 it checks
// the HUD and the turret, shows a tip and queues Escape, and at 420 it checks the dialog that
// Escape opened and the tip's strip. It only writes log lines; the verdict is reached here, from
// the log of one run per screen size.
TEST(ScreenSizesTest, MenuLevelAndDialogFitEveryPhoneAndTabletScreen) {
  testsupport::TempDir dir;
  // Packed once for the eight runs: the script reads Screen.width and Screen.height while it runs,
  // so nothing in the package depends on the size.
  std::string package = e2etest::PackScriptedGame(dir.path(), kCheck);
  // Stops here when packing failed, rather than starting the game eight times with an empty
  // --package.
  ASSERT_FALSE(package.empty());
  // The shapes matter more than the pixel counts: 1536x2048 is the widest at 3:4, four sizes are
  // 9:16, and 1080x2400 and 1440x3200 are the tallest at 9:20. A layout tied to the width can run
  // out of height on the first, one tied to the height can run out of width on the last.
  for (const char* screen : {"720x1280", "1080x1920", "1440x2560", "1080x2340", "1080x2400",
                             "1440x3200", "1536x2048", "540x960"}) {
    // Adds the size to the failure messages below, which would otherwise not say which run they
    // belong to.
    SCOPED_TRACE(screen);
    std::string shot = dir / (std::string("level-") + screen + ".png");
    // Each size gets its own persistent directory, so settings stored by one run are not read by
    // the next. The 520 frames have to reach past the script's last check at 420; a later check in
    // the script needs a larger number here.
    auto run = testsupport::RunProgram(
        testsupport::GameExecutable(),
        {"--headless", "--package", package, "--persistent-dir", dir / screen, "--screen", screen,
         "--frames", "520", "--window-scale", "0.2", "--screenshot", shot});
    // An ASSERT leaves the whole test, so after a failed run the remaining sizes are not tried.
    // The EXPECTs below let the loop go on.
    ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
    std::string log = Joined(run.lines);
    // The newline in front ties the match to the start of a line, so an "E " inside a message does
    // not count.
    EXPECT_EQ(log.find("\nE "), std::string::npos) << log;
    // The script logs "outside: " and "overlap: " only for a rectangle that breaks the rule, so
    // their absence is the pass. A view in which nothing was found would be just as quiet, which
    // is why the counts checked next must start with a digit from 1 to 9.
    EXPECT_EQ(log.find("outside: "), std::string::npos) << log;
    EXPECT_EQ(log.find("overlap: "), std::string::npos) << log;
    // Each view had something to check.
    for (const char* view : {"menu [1-9]", "level [1-9]", "dialog [1-9]"})
      EXPECT_TRUE(std::regex_search(log, std::regex(std::string("I checked ") + view)))
          << view << "\n"
          << log;
    std::string w = std::string(screen).substr(0, std::string(screen).find('x'));
    EXPECT_NE(log.find("I tip strip " + w + " of " + w + "\n"), std::string::npos) << log;
    // Checks only that a picture of some substance was written; its content is not compared. A
    // missing file makes file_size throw, which fails the test too.
    EXPECT_GT(fs::file_size(shot), 1000u);
  }
}

}  // namespace

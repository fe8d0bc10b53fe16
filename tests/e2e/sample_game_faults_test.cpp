// The sample game's rules around the attract mode, the panels, the game over and its advert,
// driven by scripted input added to a copy of the content's Main.lua. The scripts log what
// they see; the tests read the log, the stored settings the scripts read back and, for the
// music, what SDL's disk audio driver wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "scripted_game.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Joined;

// The shop opens, the back key closes it, it opens again (the same panel) and stays open for
// ten seconds, then closes; left alone, the menu then plays demos, one after the other, until
// a tap on the third one starts a real level.
constexpr const char* kAttract = R"lua(
-- The game's modules are loaded after this script: PlayField is reached when first used.
local PlayField = setmetatable({}, {__index = function(_, k) return require("Logic/PlayField")[k] end})

local frame, demos, wasDemo, tapAt = 0, 0, false, nil
local demoDuringShop = false
UpdateBeat:Add(function()
  frame = frame + 1
  if frame == 80 or frame == 120 then Menu.OnShop() end
  if frame == 100 or frame == 740 then Input.QueueKey(KeyCode.Escape) end
  if frame == 140 then
    local parent, n = Menu.shop.transform.parent, 0
    for i = 0, parent.childCount - 1 do
      if parent:GetChild(i).gameObject.name == Menu.shop.name then n = n + 1 end
    end
    Harnwick.Util.Log("shop panels " .. n)
  end
  if frame > 120 and frame < 740 and Game.state == "demo" then demoDuringShop = true end
  if frame == 740 then Harnwick.Util.Log("demo while the shop was open: " .. tostring(demoDuringShop)) end
  -- Once per demo, as soon as its field is there.
  local field = Game.state == "demo" and PlayField.field
  if field and not wasDemo then
    demos = demos + 1
    local label = field.transform:Find("DemoLabel")
    Harnwick.Util.Log("demo label: " .. (label and label.gameObject.activeSelf and
      label.gameObject:GetComponent("Text").text or "none"))
  end
  wasDemo = field and true or false
  -- In the third demo a tap starts a real game; nothing is watched after that.
  if demos == 3 and not tapAt then tapAt = frame + 60 end
  if frame == tapAt then Input.QueueTap(540, 960) end
  if frame % 600 == 0 and not tapAt then
    Harnwick.Util.Log("stored best " .. StoredSettings.GetInt("VuzOzez_Best", 0) .. " coins " ..
      StoredSettings.GetInt("VuzOzez_Coins", 0) .. " demos " .. demos)
  end
end)
)lua";

TEST(SampleGameFaultsTest, TheAttractModeLoopsStoresNothingAndWaitsWhileAPanelIsOpen) {
  testsupport::TempDir dir;
  std::string package = e2etest::PackScriptedGame(dir.path(), kAttract);
  ASSERT_FALSE(package.empty());
  auto run =
      e2etest::RunHeadlessGame(package, dir / "persistent", "160", std::chrono::seconds(120));
  ASSERT_EQ(run.exitCode, 0);
  std::string log = Joined(run.lines);
  EXPECT_EQ(e2etest::CountMatching(run.lines, "^E "), 0) << log;
  // One shop panel, opened twice; the back key closed it each time, not the quit question.
  EXPECT_EQ(e2etest::CountMatching(run.lines, "^I shop panels 1$"), 1) << log;
  EXPECT_EQ(e2etest::CountMatching(run.lines, "^I Menu: ShopPanel.* closed$"), 2) << log;
  EXPECT_EQ(e2etest::CountMatching(run.lines, "QUIT"), 0) << log;
  EXPECT_EQ(e2etest::CountMatching(run.lines, "^I demo while the shop was open: false$"), 1) << log;
  // Demos loop: each says so, ends on the menu, and the next follows.
  EXPECT_GE(e2etest::CountMatching(run.lines, "^I demo label: DEMO – tap to play$"), 2) << log;
  EXPECT_GE(e2etest::CountMatching(run.lines, "^I Game: demo over, menu$"), 2) << log;
  EXPECT_EQ(e2etest::CountMatching(run.lines, "^I demo label: none$"), 0) << log;
  // A tap on a demo plays a real level.
  EXPECT_TRUE(std::regex_search(
      log, std::regex("I Game: demo tapped, play\nI Level: left\n(.|\n)*I Level: start\n")))
      << log;
  // Until then nothing is stored or reported.
  std::vector<std::string> demos(run.lines.begin(), std::find(run.lines.begin(), run.lines.end(),
                                                              "I Game: demo tapped, play"));
  EXPECT_EQ(e2etest::CountMatching(demos, "game over|Services: score|level report"), 0) << log;
  EXPECT_EQ(e2etest::CountMatching(demos, "^I stored best 0 coins 0 demos"),
            e2etest::CountMatching(demos, "^I stored best"));
  EXPECT_GE(e2etest::CountMatching(demos, "^I stored best"), 10);
}

// Sound effects off, so the only sound is the music; 500 coins in the wallet from earlier
// games. The music is switched off and on; a
// level starts, the UFO is sent across, and the finger in a bottom corner lets the blocks
// overflow. At the game over Continue is tapped, and while the video is asked for RESTART
// and the back key are tried; under the advert card the blocks are watched, then the card is
// closed and the level goes on.
constexpr const char* kAdvert = R"lua(
-- The game's modules are loaded after this script: PlayField is reached when first used.
local PlayField = setmetatable({}, {__index = function(_, k) return require("Logic/PlayField")[k] end})

local Log = Harnwick.Util.Log
local frame, phase, at, coins, watched, tapped = 0, "menu", 0, 0, nil, nil
local function Music()
  return tostring(GameObject.Find("GameManager"):GetComponent("AudioSource").isPlaying)
end
local function Next(p) phase, at = p, frame end
local function Hold() Input.QueuePointer(1075, 5, true) end
StoredSettings.SetInt("VuzOzez_SoundEffect", 0)
StoredSettings.SetInt("VuzOzez_Coins", 500)  -- a wallet from earlier games
UpdateBeat:Add(function()
  frame = frame + 1
  local s = Level and Level.s
  -- The advert card waits a second before it shows: RESTART and the back key meanwhile.
  if tapped and frame == tapped + 8 then
    local restart = GameObject.Find("Canvas/UIRoot/GameOver/Restart"):GetComponent("Button")
    Log("restart interactable while pending: " .. tostring(restart.interactable))
    Input.QueueTap(540, 760)  -- Restart
    Input.QueueKey(KeyCode.Escape)
  end
  if phase == "menu" then
    if frame == 60 or frame == 64 then Menu.OnMusic() end
    if frame == 70 then Log("music after off and on: " .. Music()) end
    if frame == 80 then Input.QueueTap(540, 1110) Next("level") end
  elseif phase == "level" then
    if frame == at + 60 then PlayField.main:ShowUFO() end
    if frame > at + 90 then Hold() end
    if s and s.over then
      Input.QueuePointer(1075, 5, false)
      local ufo = PlayField.field.transform:Find("GiftContainer/UFO").gameObject
      Log("ufo after game over: " .. tostring(ufo.activeSelf))
      Log("pause button after game over: " ..
          tostring(PlayField.field.transform:Find("BtnPause").gameObject.activeSelf))
      local shown = GameObject.Find("Canvas/UIRoot/GameOver/Coins"):GetComponent("Text").text
      Log("game over shows '" .. shown .. "', wallet " .. s.coins)
      coins = s.coins
      Level.OnUfo()
      Log("ufo gift after game over: " .. (s.coins - coins))
      Log("stored coins match: " .. tostring(StoredSettings.GetInt("VuzOzez_Coins", 0) == s.coins))
      Next("pending")
    end
  elseif phase == "pending" then
    if frame == at + 1 then Input.QueueTap(540, 920) tapped = frame end  -- Continue
    if Ads.playing then Next("advert") end
  elseif phase == "advert" then
    local blocks = PlayField.Blocks()
    if frame == at + 5 and #blocks > 0 then watched = {blocks[1], blocks[1].transform.localPosition.y} end
    if frame == at + 65 and watched then
      Log("moved under the advert: " .. (watched[2] - watched[1].transform.localPosition.y))
    end
    if frame > at + 70 and (frame - at) % 10 == 0 then Input.QueueTap(975, 1815) end
    if s and s.continued and not Ads.playing then Next("after") end
  elseif phase == "after" then
    if frame == at + 30 then Log("music after the advert: " .. Music()) end
    if frame == at + 30 then
      Log("pause button after the continue: " ..
          tostring(PlayField.field.transform:Find("BtnPause").gameObject.activeSelf))
    end
    -- The disk audio driver writes in real time: the run's last frames take a second of it.
    if frame > at + 30 and frame <= at + 80 then require("socket.core").sleep(0.02) end
  end
end)
)lua";

TEST(SampleGameFaultsTest, TheGameOverWaitsForTheVideoAndTheMusicComesBackAfterIt) {
  testsupport::TempDir dir;
  std::string package = e2etest::PackScriptedGame(dir.path(), kAdvert);
  ASSERT_FALSE(package.empty());
  std::string audio = dir / "audio.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
  auto run = e2etest::RunHeadlessGame(package, dir / "persistent", "40", std::chrono::seconds(120));
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  ASSERT_EQ(run.exitCode, 0);
  std::string log = Joined(run.lines);
  EXPECT_EQ(e2etest::CountMatching(run.lines, "^E "), 0) << log;
  for (const char* line :
       {"I music after off and on: true", "I ufo after game over: false",
        "I pause button after game over: false", "I ufo gift after game over: 0",
        "I stored coins match: true", "I restart interactable while pending: false",
        "I moved under the advert: 0", "I music after the advert: true",
        "I pause button after the continue: true"})
    EXPECT_EQ(e2etest::CountMatching(run.lines, std::string("^") + line + "$"), 1) << line << "\n"
                                                                                   << log;
  // The game over shows what this run earned; the wallet holds it on top of the earlier 500.
  std::smatch shown;
  ASSERT_TRUE(std::regex_search(
      log, shown, std::regex("I game over shows 'Coins \\+([0-9]+)[^']*', wallet ([0-9]+)")))
      << log;
  EXPECT_EQ(std::stoi(shown[2]), 500 + std::stoi(shown[1]));
  // The reward went to the level it was asked for: no restart, one continue.
  EXPECT_EQ(e2etest::CountMatching(run.lines, "^I Level: restart$"), 0) << log;
  EXPECT_EQ(e2etest::CountMatching(run.lines, "^I Level: continued"), 1) << log;

  // The disk driver's last part (16-bit samples, written while the run's last second went by)
  // holds the music, not silence.
  std::ifstream in(audio, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 65536u) << "little audio written to " << audio;
  size_t tail = 32768;
  int loud = 0;
  for (size_t i = bytes.size() - tail; i + 1 < bytes.size(); i += 2) {
    int16_t sample = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
    loud += std::abs(int(sample)) > 200;
  }
  EXPECT_GT(loud, 100) << "the music is silent at the end of the run";
}

}  // namespace

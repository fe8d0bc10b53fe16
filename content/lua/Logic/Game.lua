-- The game's start: the boot calls Game.OnInitOK once the content and the scripts are ready.
-- Loading screen with progress, then the main menu; the level is in Logic/Level, its game
-- over in Logic/GameOver, the menus in Logic/Menu. Tables are kept across a live reload.
local Util = Harnwick.Util

Game = Game or {}
Game.state = Game.state or "boot"

require("Logic/Services")
local Menu = require("Logic/Menu")
local Level = require("Logic/Level")
require("Logic/GameOver")
require("Logic/Dialog")

-- The loading phase: the panels' assets "load" over a fixed number of frames, so the
-- progress bar moves the same way in every run.
local kLoadFrames = 45
local kDemoAfter = 5
local kDemoLongest = 90  -- seconds: a demo that keeps up with the rows still ends
local kGamesPerInterstitial = 3

local function Loading()
  local ok, loading = pcall(function()
    return GameObject.Find("Canvas/LoadingRoot"):GetComponent("LoadingComponent")
  end)
  return ok and loading or nil
end

-- With UpdateMode on (`--update-from URL`) the boot's update runs first, by name; the loading
-- screen shows its progress. A finished update starts the game script again (a second
-- OnInitOK); a failed or slow one lets the game go on after kUpdateWait seconds.
local kUpdateWait = 10

function Game.OnInitOK()
  Util.Log("Game.OnInitOK")
  if Game.state == "updating" then Util.Log("Game: update applied") end
  if Game.state ~= "boot" and Game.state ~= "updating" then return end
  if Harnwick.AppConst.UpdateMode and Game.state == "boot" then
    Game.state = "updating"
    Game.updateTime = 0
    Util.Log("Game: updating from " .. Harnwick.AppConst.WebUrl)
    UpdateBeat:Add(function(dt) Game.Update(dt) end)
    GameObject.Find("GameManager"):SendMessage("OnUpdateResource")
    return
  end
  Game.Begin()
end

function Game.Begin()
  Services.ReportStart()
  Ads.Init()
  Ads.LoadInterstitial()
  local updating = Game.state == "updating"
  Game.state = "loading"
  Game.loadFrame = 0
  if not updating then UpdateBeat:Add(function(dt) Game.Update(dt) end) end
end

-- While an advert plays (the host draws it over the game) the game waits.
function Game.AdPlaying() return Ads.playing == true end

function Game.Update(dt)
  if Game.AdPlaying() then return end
  if Input.GetKeyDown(KeyCode.Escape) then Game.Back() end
  if Game.state == "updating" then
    Game.updateTime = Game.updateTime + dt
    if Game.updateTime >= kUpdateWait then
      Util.Log("Game: no update within " .. kUpdateWait .. " s; going on")
      Game.Begin()
    end
  elseif Game.state == "loading" then
    Game.loadFrame = Game.loadFrame + 1
    local loading = Loading()
    local pct = math.floor(Game.loadFrame * 100 / kLoadFrames)
    if loading then
      loading:SetProgress("Loading " .. pct .. "%")
      loading:SetProgressImg(Game.loadFrame, kLoadFrames)
    end
    if Game.loadFrame >= kLoadFrames then
      if loading then loading:CloseLoading() end
      Util.Log("Game: loaded, main menu")
      Game.ShowMenu()
    end
  elseif Game.state == "menu" then
    -- Left alone on the menu, the game plays a demo level by itself (as arcade machines do);
    -- a finger on the screen or any open panel or dialog keeps the timer at zero.
    Game.menuTime = (Game.menuTime or 0) + dt
    if Input.touchCount > 0 or Dialog.IsShown() or Menu.PanelOpen() then Game.menuTime = 0 end
    if Game.menuTime >= kDemoAfter then
      Util.Log("Game: demo level")
      Game.StartLevel(true)
    end
  elseif Game.state == "demo" then
    -- A tap ends the demo and starts a real game.
    Game.demoTime = (Game.demoTime or 0) + dt
    if Input.touchCount > 0 or Input.GetMouseButtonDown(0) then
      Util.Log("Game: demo tapped, play")
      Level.Stop()
      Game.StartLevel(false)
    elseif Game.demoTime >= kDemoLongest then
      Game.EndDemo()
    end
  elseif Game.state == "level" then
    Level.Update(dt)
  end
end

-- The back key (Escape; the phone's back button): a dialog takes its main choice; a panel over
-- the menu closes; in a level it pauses, at the game over it goes to the menu, on the menu it
-- asks whether to quit. An advert on screen, or one being asked for, keeps it.
function Game.Back()
  if Game.AdPlaying() or GameOver.IsPending() then return end
  Util.Log("Game: back in " .. Game.state)
  if Dialog.IsShown() then
    Dialog.Back()
  elseif Game.state == "menu" and Menu.CloseOpenPanel() then
    return
  elseif Game.state == "demo" then
    Game.EndDemo()
  elseif Game.state == "level" and GameOver.IsShown() then
    GameOver.Hide()
    Game.LeaveLevel()
  elseif Game.state == "level" then
    Level.SetPaused(true)
    Dialog.Show({title = "PAUSED", note = "Level " .. Level.s.level .. ", score " .. Level.Score(Level.s.score),
      main = {"RESUME", function() Level.SetPaused(false) end},
      other = {"MENU", function() Game.LeaveLevel() end}})
  elseif Game.state == "menu" then
    Dialog.Show({title = "QUIT?", note = "Leave VuzOzez for now?",
      main = {"STAY", function() end},
      other = {"QUIT", function() Util.Log("Game: quit") Application.Quit() end}})
  end
end

-- Every few finished games, going back to the menu passes through an interstitial.
function Game.LeaveLevel()
  Level.Stop()
  if (Game.games or 0) >= kGamesPerInterstitial then
    Game.games = 0
    Util.Log("Game: interstitial before the menu")
    Ads.ShowInterstitial(function() end)
  end
  Game.ShowMenu()
end

-- `demo`: the attract mode, which plays by itself and keeps nothing.
function Game.StartLevel(demo)
  Menu.Hide()
  Game.state = demo and "demo" or "level"
  Game.demoTime = 0
  Level.Start(demo)
end

-- A demo's end goes back to the menu; the idle timer then starts the next one.
function Game.EndDemo()
  Util.Log("Game: demo over, menu")
  Level.Stop()
  Game.ShowMenu()
end

function Game.ShowMenu()
  Game.state = "menu"
  Game.menuTime = 0
  Menu.Show()
end

return Game

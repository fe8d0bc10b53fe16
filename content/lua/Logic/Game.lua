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

-- The loading phase: the panels' assets "load" over a fixed number of frames, so the
-- progress bar moves the same way in every run.
local kLoadFrames = 45
local kDemoAfter = 5

local function Loading()
  local gm = Harnwick.GameManager
  local ok, loading = pcall(function()
    return GameObject.Find("Canvas/LoadingRoot"):GetComponent("LoadingComponent")
  end)
  return ok and loading or nil
end

-- Reports the start, shows a welcome rewarded video and submits its score through the
-- host's services.
local function StartServices()
  local analytics = MyGameAnalyticsMgr.GetInstance()
  local start = JSONObject.New()
  start:AddField("event", "game_start")
  start:AddField("launch", 1)
  analytics:Dot(1, start)
  local ads = RewardedVideoMgr.getInstance()
  if not ads then return end
  ads:ShowRewardedVideo(function(rewarded)
    Util.Log("rewarded video over, rewarded: " .. tostring(rewarded))
    analytics:SetRank(rewarded and "100" or "0", "1")
  end)
end

function Game.OnInitOK()
  Util.Log("Game.OnInitOK")
  -- Reports are a side matter: a service that cannot be reached must not stop the game.
  local ok, err = pcall(StartServices)
  if not ok then Util.LogWarning("services: " .. tostring(err)) end
  Game.state = "loading"
  Game.loadFrame = 0
  UpdateBeat:Add(function(dt) Game.Update(dt) end)
end

function Game.Update(dt)
  if Game.state == "loading" then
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
    -- Left alone on the menu, the game plays a demo level by itself (as arcade machines do).
    Game.menuTime = (Game.menuTime or 0) + dt
    if Input.touchCount > 0 then Game.menuTime = 0 end
    if Game.menuTime >= kDemoAfter then
      Util.Log("Game: demo level")
      Game.StartLevel()
    end
  elseif Game.state == "level" then
    Level.Update(dt)
  end
end

function Game.StartLevel()
  Menu.Hide()
  Game.state = "level"
  Level.Start()
end

function Game.ShowMenu()
  Game.state = "menu"
  Game.menuTime = 0
  Menu.Show()
end

return Game

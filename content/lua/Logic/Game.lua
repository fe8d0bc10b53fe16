-- The game's start: the boot calls Game.OnInitOK once the content and the scripts are ready.
local Util = Harnwick.Util

Game = {}

-- Reports the start, shows a rewarded video and submits a score through the host's services.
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
end

return Game

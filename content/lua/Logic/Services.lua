-- What the game asks of the host's services, each guarded so that a missing or failing one
-- never stops the game: sounds, the rewarded video, tips, the start-up report, the
-- leaderboard.
local Util = Harnwick.Util

Audio = Audio or {}
Ads = Ads or {}
Tips = Tips or {}
Services = Services or {}

local function Try(what, f, ...)
  local ok, err = pcall(f, ...)
  if not ok then Util.LogWarning(what .. ": " .. tostring(err)) end
  return ok
end

local function SoundOn() return StoredSettings.GetInt("VuzOzez_SoundEffect", 1) == 1 end

function Audio.Play(name)
  if not SoundOn() then return end
  local mgr = Harnwick.LuaHelper and Harnwick.LuaHelper.GetSoundManager and Harnwick.LuaHelper.GetSoundManager()
  if mgr and mgr.PlaySound then
    if not Audio.loaded then
      Audio.loaded = {}
    end
    if not Audio.loaded[name] then
      Audio.loaded[name] = true
      Try("sound " .. name, function() mgr:LoadAudioClip("Sounds/" .. name) end)
    end
    Try("sound " .. name, function() mgr:PlaySound("Sounds/" .. name) end)
  end
end

function Audio.Music(on)
  local mgr = Harnwick.LuaHelper and Harnwick.LuaHelper.GetSoundManager and Harnwick.LuaHelper.GetSoundManager()
  if mgr and mgr.PlayBacksound then
    Try("music", function()
      if on then mgr:PlayBacksound("Sounds/music", true) else mgr:PauseBacksound() end
    end)
  end
end

-- The ad manager tells when an advert starts and ends playing.
function Ads.Init()
  local mgr = RewardedVideoMgr and RewardedVideoMgr.getInstance()
  if mgr then Try("ad state", function() mgr:SetLuaCallback(function(playing) Ads.OnState(playing) end) end) end
end

function Ads.OnState(playing)
  Ads.playing = playing
  Util.Log("Ads: " .. (playing and "advert playing" or "advert over"))
end

-- The rewarded video through the host's ad manager; it draws the advert and tells whether
-- the player earned the reward. Without a manager there is no video and no reward.
function Ads.ShowRewarded(done)
  local mgr = RewardedVideoMgr and RewardedVideoMgr.getInstance()
  local asked = mgr and Try("rewarded video", function()
    mgr:ShowRewardedVideo(function(rewarded)
      if rewarded then Audio.Play("reward") end
      done(rewarded)
    end)
  end)
  if not asked then
    Util.LogWarning("no rewarded video: the ad manager is missing")
    done(false)
  end
end

function Tips.Show(text)
  local mgr = Harnwick.LuaHelper and Harnwick.LuaHelper.GetTipsManager and Harnwick.LuaHelper.GetTipsManager()
  if not (mgr and Try("tip", function() mgr:ShowTips(text) end)) then Util.Log("Tip: " .. text) end
end

-- The start-up report to the analytics service.
function Services.ReportStart()
  Try("start report", function()
    local start = JSONObject.New()
    start:AddField("event", "game_start")
    start:AddField("launch", 1)
    MyGameAnalyticsMgr.GetInstance():Dot(1, start)
  end)
end

-- A level's result: its score, the coins held and the level reached.
function Services.ReportLevel(score, coins, level)
  Try("level report", function()
    local result = JSONObject.New()
    result:AddField("event", "level_over")
    result:AddField("score", score)
    result:AddField("coins", coins)
    result:AddField("level", level)
    MyGameAnalyticsMgr.GetInstance():Dot(2, result)
  end)
end

function Services.SubmitScore(score)
  local mgr = MyGameAnalyticsMgr and MyGameAnalyticsMgr.GetInstance and MyGameAnalyticsMgr.GetInstance()
  if mgr and mgr.SetRank then
    Try("score", function() mgr:SetRank(tostring(score), "1") end)
  end
  Util.Log("Services: score " .. score)
end

function Services.TopList(show)
  local mgr = MyGameAnalyticsMgr and MyGameAnalyticsMgr.GetInstance and MyGameAnalyticsMgr.GetInstance()
  if mgr and mgr.GetRank and Try("top list", function() mgr:GetRank(function(text) show(text) end) end) then
    return
  end
  show("Top: best " .. StoredSettings.GetInt("VuzOzez_Best", 0) .. " (no leaderboard service)")
end

return Services

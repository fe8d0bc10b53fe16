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

-- The leaderboard's answer as one line: "Top: 1. 900  2. 750 ..."; nil when it cannot be read.
local function TopLine(body)
  local ok, line = pcall(function()
    local rows = {}
    for _, row in ipairs(JSONObject.Parse(body):GetField("list").list) do
      table.insert(rows, string.format("%d. %s", row:GetField("rank").n, row:GetField("score").str))
    end
    return #rows > 0 and "Top: " .. table.concat(rows, "  ") or "Top: no scores yet"
  end)
  if not ok then Util.LogWarning("top list: the leaderboard's answer cannot be read: " .. tostring(line)) end
  return ok and line or nil
end

local kTopCount = 5

function Services.TopList(show)
  local fallback = "Top: best " .. StoredSettings.GetInt("VuzOzez_Best", 0) .. " (no leaderboard service)"
  local mgr = MyGameAnalyticsMgr and MyGameAnalyticsMgr.GetInstance and MyGameAnalyticsMgr.GetInstance()
  local asked = mgr and Try("top list", function()
    mgr:GetRank(kTopCount, function(body) show(TopLine(body) or fallback) end)
  end)
  if not asked then show(fallback) end
end

return Services

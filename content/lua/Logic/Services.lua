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
    -- Asking for the current track again resumes it; off stops it.
    Try("music", function() mgr:PlayBacksound("Sounds/music", on) end)
  end
end

-- The ad manager tells when an advert starts and ends playing.
function Ads.Init()
  local mgr = RewardedVideoMgr and RewardedVideoMgr.getInstance()
  if mgr then Try("ad state", function() mgr:SetLuaCallback(function(playing) Ads.OnState(playing) end) end) end
end

-- While an advert is on screen the gameplay's steps stand still (the ad manager's pause flag),
-- in a window as on the phone.
function Ads.OnState(playing)
  Ads.playing = playing
  local mgr = RewardedVideoMgr and RewardedVideoMgr.getInstance()
  if mgr then Try("ad pause", function() mgr.isAdPlaying = playing end) end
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

-- An interstitial between games; `done` follows whether or not one showed.
function Ads.ShowInterstitial(done)
  local mgr = RewardedVideoMgr and RewardedVideoMgr.getInstance()
  local asked = mgr and Try("interstitial", function()
    mgr:ShowInterstitial(function(shown)
      Util.Log("Ads: interstitial " .. (shown and "shown" or "not shown"))
      done()
    end)
  end)
  if not asked then done() end
end

function Ads.LoadInterstitial()
  local mgr = RewardedVideoMgr and RewardedVideoMgr.getInstance()
  if mgr then Try("interstitial", function() mgr:LoadInterstitial() end) end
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

function Services.SubmitScore(score, level)
  local mgr = MyGameAnalyticsMgr and MyGameAnalyticsMgr.GetInstance and MyGameAnalyticsMgr.GetInstance()
  if mgr and mgr.SetRank then
    Try("score", function() mgr:SetRank(tostring(score), tostring(level or 1)) end)
  end
  Util.Log("Services: score " .. score .. ", level " .. tostring(level or 1))
end

-- The leaderboard's answer as rows {rank, id, score, level}; nil when it cannot be read.
local function TopRows(body)
  local ok, rows = pcall(function()
    local rows = {}
    local parsed = JSONObject.Parse(body)
    local list = parsed and parsed:GetField("list")
    if not list then error("no \"list\" in it (is the service running?)", 0) end
    for _, row in ipairs(list.list) do
      local uid = row:GetField("uid")
      local level = row:GetField("level")
      table.insert(rows, {rank = row:GetField("rank").n, id = uid and uid.str or "?",
                          score = row:GetField("score").str, level = level and level.str or ""})
    end
    return rows
  end)
  if not ok then Util.LogWarning("top list: the leaderboard's answer cannot be read: " .. tostring(rows)) end
  return ok and rows or nil
end

-- The top list as one line: "Top: 1. 900  2. 750 ...".
function Services.TopLine(rows)
  if not rows then return nil end
  local parts = {}
  for _, r in ipairs(rows) do table.insert(parts, string.format("%d. %s", r.rank, r.score)) end
  return #parts > 0 and "Top: " .. table.concat(parts, "  ") or "Top: no scores yet"
end

local kTopCount = 5

-- `show(rows, line)`: the rows are nil without a leaderboard service.
function Services.TopList(show)
  local fallback = "Top: best " .. StoredSettings.GetInt("VuzOzez_Best", 0) .. " (no leaderboard service)"
  local mgr = MyGameAnalyticsMgr and MyGameAnalyticsMgr.GetInstance and MyGameAnalyticsMgr.GetInstance()
  local asked = mgr and Try("top list", function()
    mgr:GetRank(kTopCount, function(body)
      local rows = TopRows(body)
      show(rows, Services.TopLine(rows) or fallback)
    end)
  end)
  if not asked then show(nil, fallback) end
end

return Services

-- What the game asks of the host's services, each guarded so that a missing or failing one
-- never stops the game: sounds, the rewarded video, tips, the leaderboard.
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

-- The rewarded video: the ad manager when it is there, else the advert card drawn here
-- for three seconds, then the reward.
function Ads.ShowRewarded(done)
  local card = GameObject.Find("Canvas/UIRoot").transform:Find("AdCard").gameObject
  card:SetActive(true)
  card.transform:SetAsLastSibling()
  local count = card.transform:Find("Count").gameObject:GetComponent("Text")
  local left = 3
  count.text = tostring(left)
  Ads.tick = function()
    left = left - 1
    if left > 0 then
      count.text = tostring(left)
      Ads.Later(1, Ads.tick)
    else
      card:SetActive(false)
      Audio.Play("reward")
      done(true)
    end
  end
  Ads.Later(1, Ads.tick)
end

-- A call after `seconds` of game time, through the frame events.
function Ads.Later(seconds, f)
  local t = 0
  local handler
  handler = function(dt)
    t = t + dt
    if t >= seconds then
      UpdateBeat:Remove(handler)
      f()
    end
  end
  UpdateBeat:Add(handler)
end

function Tips.Show(text)
  local mgr = Harnwick.LuaHelper and Harnwick.LuaHelper.GetTipsManager and Harnwick.LuaHelper.GetTipsManager()
  if not (mgr and Try("tip", function() mgr:ShowTips(text) end)) then Util.Log("Tip: " .. text) end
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

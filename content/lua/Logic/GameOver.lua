-- The game-over panel: the score and coins of the level that just ended (Level.s), a continue
-- through a rewarded video (once per level) and a restart. The results are stored and the
-- score goes to the leaderboard here, so the level only says that it is over.
local Util = Harnwick.Util

GameOver = GameOver or {}

local function Panel() return GameObject.Find("Canvas/UIRoot").transform:Find("GameOver").gameObject end
local function Child(path) return Panel().transform:Find(path).gameObject end

function GameOver.Show()
  local s = Level.s
  Util.Log("Level: game over, score " .. s.score .. ", coins " .. s.coins)
  StoredSettings.SetInt("VuzOzez_Coins", s.coins)
  if s.score > StoredSettings.GetInt("VuzOzez_Best", 0) then StoredSettings.SetInt("VuzOzez_Best", s.score) end
  StoredSettings.Save()
  Audio.Play("gameover")
  Services.ReportLevel(s.score, s.coins, s.level)
  Services.SubmitScore(s.score)
  -- The listeners call through the table, so a reload takes effect.
  if not GameOver.wired then
    GameOver.wired = true
    Child("Continue"):GetComponent("Button"):AddListener(function() GameOver.OnContinue() end)
    Child("Restart"):GetComponent("Button"):AddListener(function() GameOver.OnRestart() end)
  end
  Child("Score"):GetComponent("Text").text = "Score " .. s.score
  Child("Coins"):GetComponent("Text").text = "Coins " .. s.coins
  Child("Note"):GetComponent("Text").text = s.continued and "one continue per level" or ""
  Child("Continue"):SetActive(not s.continued)
  Panel():SetActive(true)
end

function GameOver.Hide() Panel():SetActive(false) end

function GameOver.IsShown() return Panel().activeSelf end

-- Continue: a rewarded video; with the reward, the level goes on. The button goes while the
-- video is asked for, so a second tap before the advert shows asks for no second one.
function GameOver.OnContinue()
  Child("Continue"):SetActive(false)
  Ads.ShowRewarded(function(rewarded)
    Util.Log("Level: rewarded video " .. (rewarded and "rewarded" or "not rewarded"))
    if not rewarded then
      Child("Continue"):SetActive(true)
      return
    end
    GameOver.Hide()
    Level.ContinueAfterReward()
  end)
end

function GameOver.OnRestart()
  GameOver.Hide()
  Level.Restart()
end

return GameOver

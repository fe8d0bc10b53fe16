-- The game-over panel: the score of the level that just ended (Level.s), the coins this run
-- earned (stars turn into coins here), a continue through a rewarded video (once per level)
-- and a restart. The results are stored and the score goes to the leaderboard here, so the
-- level only says that it is over. While the video is asked for, both buttons and the back
-- key wait for its answer.
local Util = Harnwick.Util
local Juice = require("Logic/Juice")

GameOver = GameOver or {}

local kStarCoins = 5

local function Panel() return GameObject.Find("Canvas/UIRoot").transform:Find("GameOver").gameObject end
local function Child(path) return Panel().transform:Find(path).gameObject end

local function SetButtons(enabled)
  for _, name in ipairs({"Continue", "Restart"}) do
    Child(name):GetComponent("Button").interactable = enabled
    Child(name):GetComponent("Image").color = enabled and Color.New(1, 1, 1, 1) or Color.New(0.55, 0.55, 0.6, 1)
  end
end

function GameOver.Show()
  local s = Level.s
  local starCoins = s.stars * kStarCoins
  s.coins, s.earned = s.coins + starCoins, s.earned + starCoins
  Util.Log("Level: game over, score " .. s.score .. ", coins " .. s.earned .. ", level " .. s.level)
  s.stored = true
  StoredSettings.SetInt("VuzOzez_Coins", s.coins)
  if s.score > StoredSettings.GetInt("VuzOzez_Best", 0) then StoredSettings.SetInt("VuzOzez_Best", s.score) end
  StoredSettings.Save()
  Audio.Play("gameover")
  Services.ReportLevel(s.score, s.earned, s.level)
  Services.SubmitScore(s.score, s.level)
  Game.games = (Game.games or 0) + 1
  -- The listeners call through the table, so a reload takes effect.
  if not GameOver.wired then
    GameOver.wired = true
    Child("Continue"):GetComponent("Button"):AddListener(function() GameOver.OnContinue() end)
    Child("Restart"):GetComponent("Button"):AddListener(function() GameOver.OnRestart() end)
  end
  Child("Score"):GetComponent("Text").text = "Score " .. Level.Score(s.score) .. "  ·  Level " .. s.level
  Child("Coins"):GetComponent("Text").text = "Coins +" .. s.earned ..
    (s.stars > 0 and ("  (" .. s.stars .. " stars x" .. kStarCoins .. ")") or "")
  s.stars = 0
  Level.Hud()  -- the stars are coins now
  Child("Note"):GetComponent("Text").text = s.continued and "one continue per level" or ""
  Child("Continue"):SetActive(not s.continued)
  GameOver.pending = false
  SetButtons(true)
  Juice.Open(Panel())
end

function GameOver.Hide(done) Juice.Close(Panel(), done) end

function GameOver.IsShown() return Panel().activeSelf end

-- A rewarded video is being asked for: the panel's buttons and the back key wait.
function GameOver.IsPending() return GameOver.pending == true end

-- Continue: a rewarded video; with the reward, the level goes on. The buttons are disabled
-- while the video is asked for, so neither a second tap nor RESTART can reach the level the
-- reward is meant for.
function GameOver.OnContinue()
  if GameOver.pending then return end
  GameOver.pending = true
  SetButtons(false)
  Util.Log("GameOver: video asked for, buttons disabled")
  Ads.ShowRewarded(function(rewarded)
    GameOver.pending = false
    Util.Log("Level: rewarded video " .. (rewarded and "rewarded" or "not rewarded"))
    if not Level.s or not GameOver.IsShown() then return end
    SetButtons(true)
    if not rewarded then return end
    GameOver.Hide()
    Level.ContinueAfterReward()
  end)
end

function GameOver.OnRestart()
  if GameOver.pending then return end
  GameOver.Hide()
  Level.Restart()
end

return GameOver

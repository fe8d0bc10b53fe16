-- A level on the native play field (Logic/PlayField): the host's turret aims at the nearest
-- block, or at the finger while it is down on the field, and fires; the host's blocks descend,
-- flash when hit and burst into coins and stars that fly to their counters; the warning line
-- shows when a block comes close, and a block that reaches the red fail line ends the level.
-- This script keeps the score (with a bonus for kills in quick succession), makes the rows
-- (more blocks with more hit points, falling faster and coming sooner as levels go up) and
-- gives the feedback: floating scores, bumping counters, flashes, a level-up banner.
-- A demo level (the menu's attract mode) plays the same way but stores and reports nothing.
local Util = Harnwick.Util
local PlayField = require("Logic/PlayField")
local Juice = require("Logic/Juice")

Level = Level or {}

local kCols, kColWidth = 6, 170
local kKillsPerLevel = 15
local kUfoCoins = 20
local kComboWindow = 1.2  -- seconds between kills that keep a combo going
local kStarCoins = 5      -- each star is worth this many coins at the game over

-- Game numbers in short form, as the blocks show them ("12.5K").
function Level.Short(n)
  local ok, parts = pcall(GameTools.UnitConvert, tostring(math.floor(n)))
  if ok and parts then return parts[1] .. parts[2] end
  return tostring(n)
end

-- Scores in full, grouped by thousands ("12,340"), so every kill shows; short past ten million.
function Level.Score(n)
  n = math.floor(n)
  if n >= 1e7 then return Level.Short(n) end
  local text = tostring(n)
  return (text:reverse():gsub("(%d%d%d)", "%1,"):reverse():gsub("^,", ""))
end

local function FireLevel() return StoredSettings.GetInt("VuzOzez_FireLevel", 0) end

-- The pace of a level: block descent per physics step and seconds between rows.
function Level.Pace(level)
  local descent = math.min(2.2, 1 + 0.12 * (level - 1))
  local interval = math.max(1.5, 2.6 - 0.1 * (level - 1))
  return descent, interval
end

-- The field's rules for this game; the field calls them through its hooks.
function PlayField.XOf(row, i)
  local s = Level.s
  -- Later levels fill more of each row; the first row always has a block.
  local density = math.min(0.85, 0.45 + 0.05 * s.level)
  if row > 1 and Random.value > density then return nil end
  return (i - (kCols + 1) / 2) * kColWidth
end

function PlayField.TypeOf(row, i)
  if Random.Range(0, 100) < 15 then return 5 end  -- a star block
  return Random.Range(1, 5)
end

-- Hit points grow row by row and level by level, faster than the turret gets stronger.
function PlayField.BloodOf(row, i)
  local s = Level.s
  local base = s.level + math.floor(row / 2)
  return Random.Range(math.max(1, base - 1), base + 3)
end

function PlayField.OnBlock(block, enemy)
  local descent = Level.Pace(Level.s.level)
  enemy.descentPerStep = descent
  Level.Tint(block, tonumber(enemy:GetBlood()))
end

-- Tougher blocks look warmer up to 16 hit points, then the hue keeps turning with each
-- doubling, so every strength has its colour.
function Level.Tint(block, hp)
  local img = block.transform:Find("imgShadow").gameObject:GetComponent("Image")
  img.color = Juice.HitPointColour(hp)
end

function PlayField.OnDied(block, left, init, kind)
  local s = Level.s
  local at = block.transform.localPosition
  Object.Destroy(block)
  if s.over then return end
  local now = Time.time
  if s.lastKill and now - s.lastKill <= kComboWindow then s.combo = s.combo + 1 else s.combo = 1 end
  s.lastKill = now
  local points = tonumber(init) * 10 * s.combo
  s.score = s.score + points
  if kind == 5 then s.stars = s.stars + 1 else s.coins = s.coins + 1 s.earned = s.earned + 1 end
  s.killed = s.killed + 1
  Audio.Play(kind == 5 and "boom" or "hit")
  Juice.FloatText(PlayField, at, "+" .. Level.Short(points) .. (s.combo > 1 and ("  x" .. s.combo) or ""),
                  s.combo > 1 and Color.New(1, 0.55, 0.2, 1) or Color.New(1, 0.9, 0.35, 1))
  Juice.Burst(PlayField)
  if s.combo > 1 and s.combo % 3 == 0 then Tips.Show("Combo x" .. s.combo .. "!") end
  if s.killed % kKillsPerLevel == 0 then Level.LevelUp() end
  Level.Hud()
  -- The counters bump when the coin or star reaches them (the flight takes about 1.5 s).
  Level.Later(1.5, function()
    if Level.s == s and PlayField.field then
      Juice.Bump(Level.Field(kind == 5 and "TopContainer/TxtStars" or "TopContainer/TxtMoney"))
      Audio.Play("coin")
    end
  end)
end

function PlayField.OnOverflow(block)
  if not Level.s.over then Level.Overflow() end
end

function PlayField.OnShot()
  Audio.Play("shoot")
  Juice.Muzzle(PlayField)
end

function Level.Field(path)
  local t = PlayField.field and not Object.IsNull(PlayField.field) and PlayField.field.transform:Find(path)
  return t and t.gameObject or nil
end

function Level.Later(seconds, f)
  local pm = Harnwick.LuaHelper.GetPanelManager()
  if pm then pm:DelayCall(seconds, f) end
end

local function SetText(path, text)
  local go = Level.Field(path)
  if go then go:GetComponent("Text").text = text end
end

function Level.Hud()
  local s = Level.s
  -- Replays and --state-hash-every compare the game's own state too.
  StateHash.Add("level", s.score .. " " .. s.coins .. " " .. s.stars .. " " .. s.level)
  if not PlayField.field or Object.IsNull(PlayField.field) then return end
  SetText("TopContainer/TxtScore", Level.Score(s.score))
  SetText("TopContainer/TxtMoney", tostring(s.coins))
  SetText("TopContainer/TxtStars", tostring(s.stars))
  SetText("TopContainer/TxtLevel", "Level " .. s.level)
end

-- The turret: bought fire levels make it faster and stronger; levels change the bullets' look.
function Level.ArmTurret()
  local s, tank = Level.s, PlayField.tank
  tank:SetAttack(1 + FireLevel())
  tank:SetShootRate(math.max(0.08, 0.22 - 0.03 * FireLevel()))
  tank:SetAccState(true)  -- bullet trails from the first shot
  tank.tankLevel = math.min(3, s.level)
end

-- The pace of the current level on the field: rows come sooner and fall faster.
function Level.ApplyPace()
  local s = Level.s
  local descent, interval = Level.Pace(s.level)
  local control = PlayField.main and PlayField.main.EnemyContainer.gameObject:GetComponent("EnemyControl")
  if control then control.generateInterval = interval end
  for _, block in ipairs(PlayField.Blocks()) do
    block:GetComponent("Enemy").descentPerStep = descent
  end
end

function Level.LevelUp()
  local s = Level.s
  s.level = s.level + 1
  PlayField.main:ShowUpLevelEffect(true)
  Level.ArmTurret()
  Level.ApplyPace()
  Juice.Banner(Level.Field("Banner"), "LEVEL " .. s.level)
  Audio.Play("levelup")
  Util.Log("Level: up to " .. s.level)
end

-- The main scene's gift ticks: the small gift (every 20 s) sends the UFO across the top; the
-- bigger ones (150 s and 190 s into a level) drop a bag of coins.
function Level.Gift(kind)
  local s = Level.s
  if not s or s.over then return end
  if kind == 3 then
    PlayField.main:ShowUFO()
  elseif kind == 1 or kind == 2 then
    local coins = kind == 1 and 50 or 100
    s.coins, s.earned = s.coins + coins, s.earned + coins
    Audio.Play("reward")
    Juice.Banner(Level.Field("Banner"), "BIG GIFT +" .. coins)
    Util.Log("Level: big gift " .. kind .. ", +" .. coins .. " coins")
    Level.Hud()
  end
end

function Level.OnUfo()
  local s = Level.s
  -- After the game over the UFO is gone; a tap that still arrives gives nothing.
  if not s or s.over then return end
  PlayField.main:CloseUFO()
  s.coins, s.earned = s.coins + kUfoCoins, s.earned + kUfoCoins
  Audio.Play("reward")
  Tips.Show("UFO gift: +" .. kUfoCoins .. " coins")
  Util.Log("Level: UFO gift +" .. kUfoCoins)
  Level.Hud()
end

local function Started(field)
  local main = PlayField.main
  main:SetGiftCallback(function(kind) Level.Gift(kind) end)
  field.transform:Find("GiftContainer/UFO").gameObject:GetComponent("Button"):AddListener(function()
    Level.OnUfo()
  end)
  local pause = Level.Field("BtnPause")
  if pause then
    -- The on-screen pause: the back key's pause, in play only.
    pause:GetComponent("Button"):AddListener(function()
      local s = Level.s
      if s and not s.over and not s.paused and not Dialog.IsShown() then Game.Back() end
    end)
    pause:SetActive(not Level.s.demo)
  end
  local demo = Level.Field("DemoLabel")
  if demo then demo:SetActive(Level.s.demo) end
  Level.ArmTurret()
  Level.ApplyPace()
  Level.Hud()
  if not Level.s.demo then Juice.Banner(Level.Field("Banner"), "LEVEL 1") end
end

-- `demo`: the attract mode; its results are kept nowhere.
function Level.Start(demo)
  local s = {}
  Level.s = s
  s.score, s.coins, s.stars, s.level, s.killed = 0, StoredSettings.GetInt("VuzOzez_Coins", 0), 0, 1, 0
  s.earned, s.combo = 0, 0
  s.over, s.continued, s.demo = false, false, demo == true
  PlayField.rowSize = kCols
  PlayField.Start(Started)
  Util.Log(s.demo and "Level: demo start" or "Level: start")
end

-- The host's components do the per-frame work.
function Level.Update(dt) end

function Level.Clear()
  PlayField.Clear()
end

-- Play stops: no turning, firing, descent or gift timers until the level resumes.
local function Freeze(frozen)
  if PlayField.main and not Object.IsNull(PlayField.main) then PlayField.main.IsSuspendGame = frozen end
  if PlayField.tank and not Object.IsNull(PlayField.tank) then PlayField.tank.isLaunch = not frozen end
  -- Nothing to pause at the game over.
  local pause = Level.Field("BtnPause")
  if pause and not Level.s.demo then pause:SetActive(not frozen) end
end

-- The game over (Logic/GameOver) stores the results and offers a continue or a restart; a
-- demo goes back to the menu instead.
function Level.Overflow()
  Level.s.over = true
  Freeze(true)
  if PlayField.main and not Object.IsNull(PlayField.main) then PlayField.main:CloseUFO() end
  if Level.s.demo then
    Util.Log("Level: demo over")
    Game.EndDemo()
    return
  end
  GameOver.Show()
end

-- After a rewarded video: every block but the highest row goes, and play resumes.
function Level.ContinueAfterReward()
  local s = Level.s
  local top = -math.huge
  local blocks = PlayField.Blocks()
  for _, block in ipairs(blocks) do top = math.max(top, block.transform.localPosition.y) end
  local cleared = 0
  for _, block in ipairs(blocks) do
    if block.transform.localPosition.y < top - 100 then
      Object.Destroy(block)
      cleared = cleared + 1
    end
  end
  s.continued = true
  s.over, s.stored = false, false
  Freeze(false)
  Util.Log("Level: continued, " .. cleared .. " of " .. #blocks .. " blocks cleared")
end

-- Paused: the level and its tweens stand still (game time stops).
function Level.SetPaused(on)
  if not Level.s then return end
  Level.s.paused = on
  Time.timeScale = on and 0 or 1
  Util.Log(on and "Level: paused" or "Level: resumed")
end

-- Coins earned in a level that is left before its game over are kept too.
local function KeepCoins(s)
  if s and not s.demo and not s.stored then
    s.stored = true
    StoredSettings.SetInt("VuzOzez_Coins", s.coins)
    StoredSettings.Save()
  end
end

-- Leaves the level for the menu.
function Level.Stop()
  if not Level.s then return end
  KeepCoins(Level.s)
  Time.timeScale = 1
  Level.Clear()
  Level.s = nil
  Util.Log("Level: left")
end

function Level.Restart()
  KeepCoins(Level.s)
  Level.Clear()
  Util.Log("Level: restart")
  Level.Start()
end

return Level

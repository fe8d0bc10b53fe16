-- A level on the native play field (Logic/PlayField): the host's turret aims at the nearest
-- block, or at the finger while it is down on the field, and fires; the host's blocks descend,
-- flash when hit and burst into coins and stars that fly to their counters; the warning line
-- shows when a block comes close. This script keeps the score, makes the rows (more blocks
-- with more hit points as levels go up) and ends the level when a block overflows.
local Util = Harnwick.Util
local PlayField = require("Logic/PlayField")

Level = Level or {}

local kCols, kColWidth = 6, 170
local kKillsPerLevel = 15
local kUfoCoins = 20

local function Short(n)
  if n >= 1000000 then return string.format("%.1fM", n / 1000000) end
  if n >= 1000 then return string.format("%.1fK", n / 1000) end
  return tostring(n)
end

local function FireLevel() return StoredSettings.GetInt("VuzOzez_FireLevel", 0) end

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
  -- Tougher blocks look warmer.
  local hp = tonumber(enemy:GetBlood())
  local k = math.min((hp - 1) / 15, 1)
  local img = block.transform:Find("imgShadow").gameObject:GetComponent("Image")
  img.color = Color.New(0.35 + 0.6 * k, 0.75 - 0.35 * k, 0.95 - 0.6 * k, 1)
end

function PlayField.OnDied(block, left, init, kind)
  local s = Level.s
  Object.Destroy(block)
  if s.over then return end
  s.score = s.score + tonumber(init) * 10
  if kind == 5 then s.stars = s.stars + 1 else s.coins = s.coins + 1 end
  s.killed = s.killed + 1
  Audio.Play("boom")
  if s.killed % kKillsPerLevel == 0 then Level.LevelUp() end
  Level.Hud()
end

function PlayField.OnOverflow(block)
  if not Level.s.over then Level.Overflow() end
end

function PlayField.OnShot()
  Audio.Play("shoot")
end

local function Field(path)
  return PlayField.field.transform:Find(path).gameObject
end

function Level.Hud()
  local s = Level.s
  -- Replays and --state-hash-every compare the game's own state too.
  StateHash.Add("level", s.score .. " " .. s.coins .. " " .. s.stars .. " " .. s.level)
  if not PlayField.field or Object.IsNull(PlayField.field) then return end
  Field("TopContainer/TxtScore"):GetComponent("Text").text = Short(s.score)
  Field("TopContainer/TxtMoney"):GetComponent("Text").text = tostring(s.coins)
  Field("TopContainer/TxtStars"):GetComponent("Text").text = tostring(s.stars)
  Field("TopContainer/TxtLevel"):GetComponent("Text").text = "Level " .. s.level
end

-- The turret: bought fire levels make it faster and stronger; levels change the bullets' look.
function Level.ArmTurret()
  local s, tank = Level.s, PlayField.tank
  tank:SetAttack(1 + FireLevel())
  tank:SetShootRate(math.max(0.08, 0.22 - 0.03 * FireLevel()))
  tank:SetAccState(FireLevel() > 0)
  tank.tankLevel = math.min(3, s.level)
end

function Level.LevelUp()
  local s = Level.s
  s.level = s.level + 1
  PlayField.main:ShowUpLevelEffect(true)
  Level.ArmTurret()
  Tips.Show("Level " .. s.level)
  Util.Log("Level: up to " .. s.level)
end

-- The main scene's gift ticks: the small gift (every 20 s) sends the UFO across the top.
function Level.Gift(kind)
  if kind == 3 and not Level.s.over then PlayField.main:ShowUFO() end
end

function Level.OnUfo()
  local s = Level.s
  PlayField.main:CloseUFO()
  s.coins = s.coins + kUfoCoins
  Audio.Play("reward")
  Tips.Show("UFO gift: +" .. kUfoCoins .. " coins")
  Level.Hud()
end

local function Started(field)
  local main = PlayField.main
  main:SetGiftCallback(function(kind) Level.Gift(kind) end)
  field.transform:Find("GiftContainer/UFO").gameObject:GetComponent("Button"):AddListener(function()
    Level.OnUfo()
  end)
  Level.ArmTurret()
  Level.Hud()
end

function Level.Start()
  local s = {}
  Level.s = s
  s.score, s.coins, s.stars, s.level, s.killed = 0, StoredSettings.GetInt("VuzOzez_Coins", 0), 0, 1, 0
  s.over, s.continued = false, false
  PlayField.startY = 680
  PlayField.rowSize = kCols
  PlayField.Start(Started)
  Util.Log("Level: start")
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
end

-- The game over (Logic/GameOver) stores the results and offers a continue or a restart.
function Level.Overflow()
  Level.s.over = true
  Freeze(true)
  GameOver.Show()
end

-- After a rewarded video: the lower half of the field is cleared and play resumes.
function Level.ContinueAfterReward()
  local s = Level.s
  for _, block in ipairs(PlayField.Blocks()) do
    if block.transform.localPosition.y < 0 then Object.Destroy(block) end
  end
  s.continued = true
  s.over = false
  Freeze(false)
  Util.Log("Level: continued")
end

-- Paused: the level and its tweens stand still (game time stops).
function Level.SetPaused(on)
  if not Level.s then return end
  Level.s.paused = on
  Time.timeScale = on and 0 or 1
  Util.Log(on and "Level: paused" or "Level: resumed")
end

-- Leaves the level for the menu.
function Level.Stop()
  if not Level.s then return end
  Time.timeScale = 1
  Level.Clear()
  Level.s = nil
  Util.Log("Level: left")
end

function Level.Restart()
  Level.Clear()
  Util.Log("Level: restart")
  Level.Start()
end

return Level

-- A level: rows of blocks with hit points descend, the turret aims at the nearest one (or at
-- the finger while it is down) and fires; a hit flashes the block, a destroyed block bursts
-- into coins and stars that fly to their counters; the warning line shows when a block comes
-- close, and a block reaching the bottom ends the level. Drawn with UI images moved here.
local Util = Harnwick.Util

Level = Level or {}

local kTop, kWarnY, kOverflowY = 760, -420, -560
local kBlockSize, kCols = 130, 7
local kTurret = Vector3.New(0, -820, 0)

-- Transform.Find reaches inactive objects too (the level before it starts, the templates).
local function Find(path) return GameObject.Find("Canvas/MainGameParent").transform:Find(path).gameObject end
local function Template(name) return Find("Templates/" .. name) end
local function Text(path) return Find(path):GetComponent("Text") end

local function Short(n)
  if n >= 1000000 then return string.format("%.1fM", n / 1000000) end
  if n >= 1000 then return string.format("%.1fK", n / 1000) end
  return tostring(n)
end

local function Make(template, parent, x, y)
  local go = Object.Instantiate(Template(template), Find(parent).transform)
  go:SetActive(true)
  go.transform.localPosition = Vector3.New(x, y, 0)
  return go
end

function Level.Start()
  local s = {}
  Level.s = s
  math.randomseed(7)
  s.blocks, s.bullets, s.flyers, s.effects = {}, {}, {}, {}
  s.score, s.coins, s.stars, s.level, s.killed = 0, StoredSettings.GetInt("VuzOzez_Coins", 0), 0, 1, 0
  s.fireTimer, s.spawnTimer, s.giftTimer, s.time = 0, 0, 0, 0
  s.over = false
  s.fireInterval = math.max(0.08, 0.22 - 0.03 * StoredSettings.GetInt("VuzOzez_FireLevel", 0))
  Find("Level"):SetActive(true)
  Find("Level/WarningLine"):SetActive(false)
  Level.SpawnRow()
  Level.Hud()
  Util.Log("Level: start")
end

function Level.Hud()
  local s = Level.s
  Text("Level/Score").text = Short(s.score)
  Text("Level/Coins").text = tostring(s.coins)
  Text("Level/Stars").text = tostring(s.stars)
  Text("Level/LevelNo").text = "Level " .. s.level
end

function Level.SpawnRow()
  local s = Level.s
  for col = 0, kCols - 1 do
    if math.random() < 0.55 then
      local x = (col - (kCols - 1) / 2) * (kBlockSize + 16)
      local hp = math.random(1, 4 + s.level * 3)
      local go = Make("Block", "Level/Blocks", x, kTop)
      local b = {go = go, img = go:GetComponent("Image"), hp = hp, max = hp, x = x, y = kTop}
      b.txt = go.transform:Find("Hp").gameObject:GetComponent("Text")
      b.txt.text = Short(hp)
      b.colour = Color.New(0.4 + 0.12 * (hp % 5), 0.9 - 0.1 * (hp % 6), 1 - 0.15 * (hp % 4), 1)
      b.img.color = b.colour
      table.insert(s.blocks, b)
    end
  end
end

-- The aim: the finger while it is down, else the nearest block.
function Level.Target()
  local s = Level.s
  if Input.touchCount > 0 then
    local p = Input.GetTouch(0).position
    return p.x - 540, p.y - 960
  end
  local best, bd
  for _, b in ipairs(s.blocks) do
    local d = (b.x - kTurret.x) ^ 2 + (b.y - kTurret.y) ^ 2
    if not bd or d < bd then best, bd = b, d end
  end
  if best then return best.x, best.y end
  return 0, 0
end

function Level.Update(dt)
  local s = Level.s
  if not s or s.over or s.paused then return end
  s.time = s.time + dt
  local tx, ty = Level.Target()
  local dx, dy = tx - kTurret.x, math.max(ty - kTurret.y, 1)
  local len = math.sqrt(dx * dx + dy * dy)
  local ux, uy = dx / len, dy / len
  Find("Level/Turret/Barrel").transform.localEulerAngles = Vector3.New(0, 0, -math.deg(math.atan2(ux, uy)))

  s.fireTimer = s.fireTimer + dt
  if s.fireTimer >= s.fireInterval then
    s.fireTimer = s.fireTimer - s.fireInterval
    local bx, by = kTurret.x + ux * 150, kTurret.y + uy * 150
    local go = Make("Bullet", "Level/Bullets", bx, by)
    table.insert(s.bullets, {go = go, x = bx, y = by, vx = ux * 1500, vy = uy * 1500, life = 2})
    Audio.Play("shoot")
  end

  -- Blocks descend, faster on later levels; a new row when the top row has moved on.
  local speed = 40 + 12 * s.level
  s.spawnTimer = s.spawnTimer + dt
  if s.spawnTimer >= (kBlockSize + 16) / speed then
    s.spawnTimer = 0
    Level.SpawnRow()
  end
  local warn = false
  for _, b in ipairs(s.blocks) do
    b.y = b.y - speed * dt
    b.go.transform.localPosition = Vector3.New(b.x, b.y, 0)
    if b.y < kWarnY then warn = true end
    if b.y < kOverflowY then
      Level.GameOver()
      return
    end
  end
  Find("Level/WarningLine"):SetActive(warn)

  Level.MoveBullets(dt)
  Level.Gift(dt)
  Level.Sweep(dt)
end

function Level.MoveBullets(dt)
  local s = Level.s
  local keep = {}
  for _, q in ipairs(s.bullets) do
    q.x, q.y = q.x + q.vx * dt, q.y + q.vy * dt
    q.life = q.life - dt
    if q.x < -525 or q.x > 525 then q.vx = -q.vx end
    local hit = nil
    for _, b in ipairs(s.blocks) do
      if math.abs(b.x - q.x) < kBlockSize / 2 + 12 and math.abs(b.y - q.y) < kBlockSize / 2 + 12 then
        hit = b
        break
      end
    end
    if hit then
      Object.Destroy(q.go)
      Level.Hit(hit)
    elseif q.y > 980 or q.y < -980 or q.life <= 0 then
      Object.Destroy(q.go)
    else
      q.go.transform.localPosition = Vector3.New(q.x, q.y, 0)
      table.insert(keep, q)
    end
  end
  s.bullets = keep
end

function Level.Hit(b)
  local s = Level.s
  b.hp = b.hp - 1
  if b.hp > 0 then
    b.txt.text = Short(b.hp)
    b.img:KillTweens()
    b.img.color = Color.New(1, 1, 1, 1)
    b.img:TweenColor(b.colour, 0.12)
    Audio.Play("hit")
    return
  end
  for i, x in ipairs(s.blocks) do
    if x == b then table.remove(s.blocks, i) break end
  end
  s.score = s.score + b.max * 10
  s.killed = s.killed + 1
  if s.killed % 15 == 0 then
    s.level = s.level + 1
    Util.Log("Level: up to " .. s.level)
  end
  Level.Burst(b.x, b.y, b.max >= 6 and "Star" or "Coin")
  b.img:KillTweens()
  Object.Destroy(b.go)
  Audio.Play("boom")
  Level.Hud()
end

-- A burst of particles where the block was, and a coin or a star flying to its counter.
function Level.Burst(x, y, kind)
  local s = Level.s
  local spark = Make(kind, "Level/Effects", x, y)
  pcall(function()
    spark:AddComponent("ParticleSystem")
  end)
  local counter = kind == "Star" and "Level/StarIcon" or "Level/CoinIcon"
  local target = Find(counter).transform.position
  spark.transform:TweenMove(target, 0.6):SetEase(Ease.InQuad):OnComplete(function()
    Level.Collect(spark, kind)
  end)
  table.insert(s.flyers, spark)
end

function Level.Collect(spark, kind)
  local s = Level.s
  if kind == "Star" then s.stars = s.stars + 1 else s.coins = s.coins + 1 end
  Audio.Play("coin")
  Object.Destroy(spark)
  Level.Hud()
end

-- The gift timer: every 20 seconds the UFO crosses the top; a tap on it gives coins.
function Level.Gift(dt)
  local s = Level.s
  s.giftTimer = s.giftTimer + dt
  if s.giftTimer < 20 then return end
  s.giftTimer = 0
  local ufo = Find("Level/Ufo")
  if not Level.ufoWired then
    Level.ufoWired = true
    ufo:GetComponent("Button"):AddListener(function() Level.OnUfo() end)
  end
  ufo:SetActive(true)
  ufo.transform.localPosition = Vector3.New(-700, 600, 0)
  ufo.transform:TweenLocalMoveX(700, 6):SetEase(Ease.Linear):OnComplete(function() ufo:SetActive(false) end)
end

function Level.OnUfo()
  local s = Level.s
  Find("Level/Ufo"):SetActive(false)
  s.coins = s.coins + 20
  Audio.Play("reward")
  Tips.Show("UFO gift: +20 coins")
  Level.Hud()
end

function Level.Sweep() end

function Level.Clear()
  local s = Level.s
  if not s then return end
  for _, b in ipairs(s.blocks) do b.img:KillTweens() Object.Destroy(b.go) end
  for _, q in ipairs(s.bullets) do Object.Destroy(q.go) end
  s.blocks, s.bullets = {}, {}
end

function Level.GameOver()
  Level.s.over = true
  GameOver.Show()
end

-- After a rewarded video: the lower half of the field is cleared and the level goes on.
function Level.ContinueAfterReward()
  local s = Level.s
  local keep = {}
  for _, b in ipairs(s.blocks) do
    if b.y < 200 then b.img:KillTweens() Object.Destroy(b.go) else table.insert(keep, b) end
  end
  s.blocks = keep
  s.continued = true
  s.over = false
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
  Find("Level"):SetActive(false)
  Util.Log("Level: left")
end

function Level.Restart()
  Level.Clear()
  Util.Log("Level: restart")
  Level.Start()
end

return Level

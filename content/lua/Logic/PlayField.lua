-- The native play field: the field is loaded from its bundle, the turret launched, and the
-- field's generation tick brings rows of blocks. The host's turret, bullets, blocks and field
-- control do the per-step work; this module places the blocks and hands their deaths and
-- overflows to replaceable hooks, so a level (Logic/Level) or a test sets its own rules.
local Util = Harnwick.Util
local LuaHelper = Harnwick.LuaHelper

local PlayField = {}

-- Tunables; a level, a test package or a menu may change them before Start. The heights
-- are those of the 1080 x 1920 reference screen; a taller screen adds its extra height
-- (PlayField.extra above and below the middle) to them.
PlayField.rowSize = 3
PlayField.startY = 680
PlayField.overflowY = -420
PlayField.baseBlood = 3
PlayField.bloodStep = 2
PlayField.attack = 1
PlayField.shootRate = 0.2

-- The x of block i of a row; nil leaves its place empty.
function PlayField.XOf(row, i)
  return -360 + (i - 1) * 720 / math.max(PlayField.rowSize - 1, 1)
end

-- The block type of block i of a row (1-4 give coins and that burst, 5 gives stars).
function PlayField.TypeOf(row, i)
  return Random.Range(1, 6)
end

-- The hit points of block i of a row: they grow row by row.
function PlayField.BloodOf(row, i)
  return PlayField.baseBlood + PlayField.bloodStep * (row - 1)
end

-- A block's hit points ran out (left and init are decimal text): by default it goes.
function PlayField.OnDied(block, left, init, kind)
  Util.Log("Level: block died, " .. left .. " of " .. init .. ", type " .. kind ..
           ", effects " .. PlayField.main.EffectContainer.childCount)
  Object.Destroy(block)
end

-- A block reached the overflow line (every step while it stays there).
function PlayField.OnOverflow(block)
  Util.Log("Level: a block reached the line")
  Object.Destroy(block)
end

-- Called with each new block after its hit points are set.
function PlayField.OnBlock(block, enemy) end

local state = {rows = 0, deaths = 0, overflows = 0, shots = 0}

function PlayField.Stats()
  return state
end

function PlayField.SpawnRow()
  local main = PlayField.main
  if not main or Object.IsNull(main) then return end
  state.rows = state.rows + 1
  local row = state.rows
  for i = 1, PlayField.rowSize do
    local x = PlayField.XOf(row, i)
    if x then
      local block = Object.Instantiate(PlayField.blockTemplate, main.EnemyContainer)
      -- Placed before it wakes, so its body starts there.
      block.transform.localPosition = Vector3.New(x, PlayField.startY + PlayField.extra, 0)
      block:SetActive(true)
      local enemy = block:GetComponent("Enemy")
      enemy.overflowY = PlayField.overflowY - PlayField.extra
      enemy:SetEnemyType(PlayField.TypeOf(row, i))
      enemy:SetBlood(PlayField.BloodOf(row, i))
      enemy:SetBeAttackedLuaCall(function(left, init, kind)
        state.deaths = state.deaths + 1
        PlayField.OnDied(block, left, init, kind)
      end)
      enemy:SetOverflowLuaCall(function()
        state.overflows = state.overflows + 1
        PlayField.OnOverflow(block)
      end)
      PlayField.OnBlock(block, enemy)
    end
  end
end

-- The blocks now on the field, in the container's order.
function PlayField.Blocks()
  local out = {}
  local main = PlayField.main
  if not main or Object.IsNull(main) then return out end
  local container = main.EnemyContainer
  for i = 0, container.childCount - 1 do
    local block = container:GetChild(i).gameObject
    if block.tag == "Enemy" then table.insert(out, block) end
  end
  return out
end

-- The parts that stick to the screen's top or bottom edge; the rest stays in the middle.
local kTop = {"TopContainer", "GiftContainer", "Walls/WallTop", "BtnPause"}
local kBottom = {"BottomContainer", "Tank", "TankBase", "Walls/WallBottom", "Cordon", "FailLine",
                 "FailLabel", "DemoLabel"}

PlayField.extra = 0

-- On a screen taller than the reference the field gains height: the edge parts move out by
-- half the extra height each.
local function Pin(field)
  local ok, height = pcall(function() return field.transform.rect.height end)
  local extra = ok and math.max(0, (height - 1920) / 2) or 0
  PlayField.extra = extra
  if extra == 0 then return end
  local function Shift(paths, dy)
    for _, path in ipairs(paths) do
      local t = field.transform:Find(path)
      if t then
        local p = t.localPosition
        t.localPosition = Vector3.New(p.x, p.y + dy, p.z)
      end
    end
  end
  Shift(kTop, extra)
  Shift(kBottom, -extra)
end

local function Begin(field, started)
  Pin(field)
  local main = field:GetComponent("MainControl")
  local tank = field.transform:Find("Tank").gameObject:GetComponent("TankController")
  PlayField.field, PlayField.main, PlayField.tank = field, main, tank
  PlayField.blockTemplate = field.transform:Find("Templates/EnemyBlock").gameObject
  tank:SetAttack(PlayField.attack)
  tank:SetShootRate(PlayField.shootRate)
  tank:SetShootLuaCall(function()
    state.shots = state.shots + 1
    if PlayField.OnShot then PlayField.OnShot() end
  end)
  tank.isLaunch = true
  local control = main.EnemyContainer.gameObject:GetComponent("EnemyControl")
  control:SetGenerateLuaCall(function() PlayField.SpawnRow() end)
  PlayField.SpawnRow()
  Util.Log("Level: started")
  if started then started(field) end
end

-- Stops play and removes the field with everything on it. It goes out of play at once: the
-- removal waits for the frame's end, and its blocks must not step (or overflow) until then.
function PlayField.Clear()
  if PlayField.field and not Object.IsNull(PlayField.field) then
    PlayField.field:SetActive(false)
    Object.Destroy(PlayField.field)
  end
  PlayField.field, PlayField.main, PlayField.tank = nil, nil, nil
end

-- Loads the field (once per run; later starts copy the loaded template) under the scene's
-- main game parent and starts play; `started(field)` follows.
function PlayField.Start(started)
  PlayField.Clear()  -- a field still in play goes first
  state = {rows = 0, deaths = 0, overflows = 0, shots = 0}
  local registry = LuaHelper.GetDefultObjectManager()
  local parent = registry and registry.MainGameParent
  local function Place(tmpl)
    Begin(Object.Instantiate(tmpl, parent and parent.transform), started)
  end
  if PlayField.template and not Object.IsNull(PlayField.template) then
    Place(PlayField.template)
    return
  end
  local resources = LuaHelper.GetResManager()
  if resources == nil then
    Util.LogWarning("Level: no ResourceManager, the play field is not loaded")
    return
  end
  resources:LoadTemplate("playfield", "PlayField", function(objs)
    local tmpl = objs and objs[1]
    if tmpl == nil then
      Util.LogError("Level: no PlayField template")
      return
    end
    PlayField.template = tmpl
    Place(tmpl)
  end)
end

return PlayField

-- The native play field: the field is loaded from its bundle, the turret launched, and the
-- field's generation tick brings rows of blocks whose hit points grow row by row. The host's
-- turret, bullets, blocks and field control do the per-step work; the sample game's own level
-- (Logic/Level) does not use it yet.
local Util = Harnwick.Util
local LuaHelper = Harnwick.LuaHelper

local Level = {}  -- the field module

-- Tunables; a test package or a menu may change them before Start.
Level.rowSize = 3
Level.startY = 700
Level.baseBlood = 3
Level.bloodStep = 2
Level.attack = 1
Level.shootRate = 0.2

-- The block type of block i of a row (1-4 give coins and that burst, 5 gives stars).
function Level.TypeOf(row, i)
  return Random.Range(1, 6)
end

-- The hit points of block i of a row: they grow row by row.
function Level.BloodOf(row, i)
  return Level.baseBlood + Level.bloodStep * (row - 1)
end

local state = {}

function Level.Stats()
  return state
end

local function SpawnRow(field, template)
  state.rows = state.rows + 1
  local container = field.EnemyContainer
  for i = 1, Level.rowSize do
    local block = Object.Instantiate(template, container)
    -- Placed before it wakes, so its body starts there.
    block.transform.localPosition = Vector3.New(-360 + (i - 1) * 360, Level.startY, 0)
    block:SetActive(true)
    local enemy = block:GetComponent("Enemy")
    enemy:SetEnemyType(Level.TypeOf(state.rows, i))
    enemy:SetBlood(Level.BloodOf(state.rows, i))
    enemy:SetBeAttackedLuaCall(function(left, init, kind)
      state.deaths = state.deaths + 1
      Util.Log("Level: block died, " .. left .. " of " .. init .. ", type " .. kind ..
               ", effects " .. field.EffectContainer.childCount)
      Object.Destroy(block)
    end)
    enemy:SetOverflowLuaCall(function()
      state.overflows = state.overflows + 1
      Util.Log("Level: a block reached the line")
      Object.Destroy(block)
    end)
  end
end

local function Begin(field)
  local mc = field:GetComponent("MainControl")
  local tank = field.transform:Find("Tank").gameObject:GetComponent("TankController")
  local template = field.transform:Find("Templates/EnemyBlock").gameObject
  tank:SetAttack(Level.attack)
  tank:SetShootRate(Level.shootRate)
  tank:SetShootLuaCall(function() state.shots = state.shots + 1 end)
  tank.isLaunch = true
  local control = mc.EnemyContainer.gameObject:GetComponent("EnemyControl")
  control:SetGenerateLuaCall(function() SpawnRow(mc, template) end)
  SpawnRow(mc, template)
  Util.Log("Level: started")
end

function Level.Start()
  state = {rows = 0, deaths = 0, overflows = 0, shots = 0}
  local registry = LuaHelper.GetDefultObjectManager()
  local parent = registry and registry.MainGameParent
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
    local field = Object.Instantiate(tmpl, parent and parent.transform)
    Begin(field)
  end)
end

return Level

-- A bomb block as a game script makes one: it hurts its neighbours and removes itself through
-- the gameplay faces, with the native death (effects, death callback) doing the rest.
local field = GameObject.Find("Main/EnemyContainer")
deaths = {}
local function watch(name, blood)
  local enemy = field.transform:Find(name):GetComponent("Enemy")
  enemy:SetBlood(blood)
  enemy:SetBeAttackedLuaCall(function(left, init, kind, killed)
    deaths[#deaths + 1] = {name = name, left = left, init = init, killed = killed}
    Object.Destroy(enemy.gameObject)
  end)
  return enemy
end

local bomb = watch("Bomb", 1)
local near = watch("Near", 50)
local far = watch("Far", "9000000000")

near:TakeDamage(30)
assert(near:GetBlood() == "20" and #deaths == 0, "a hit that leaves points only flashes")
near:TakeDamage(0)
assert(near:GetBlood() == "20")
far:TakeDamage("4000000000")
assert(far:GetBlood() == "5000000000", "64-bit damage as text")

bomb:Kill()
near:TakeDamage(25)
assert(#deaths == 2, "the bomb and its neighbour die: " .. #deaths)
assert(deaths[1].name == "Bomb" and deaths[1].left == "0" and deaths[1].killed == true)
assert(deaths[2].name == "Near" and deaths[2].left == "-5" and deaths[2].init == "50")
near:TakeDamage(5)
assert(#deaths == 2, "a dead block dies once")

local ok, err = pcall(far.TakeDamage, far, -1)
assert(not ok and err:find("negative", 1, true), err)
ok, err = pcall(far.TakeDamage, far, 1.5)
assert(not ok and err:find("TakeDamage", 1, true), err)

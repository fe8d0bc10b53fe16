-- Feedback effects on the play field and the panels, each a few tweens on objects the field
-- and the first scene already hold: floating texts, bumps, the burst's shake and flash, the
-- muzzle flash, banners, and the open and close of panels. Every one is skipped quietly when
-- its object is missing.
local Juice = {}

local function Alive(go) return go ~= nil and not Object.IsNull(go) end

-- A short text that rises from a field position and fades (a copy of Templates/FloatText).
function Juice.FloatText(field, at, text, colour)
  local tmpl = field.field and field.field.transform:Find("Templates/FloatText")
  local parent = field.main and field.main.EffectContainer
  if not tmpl or not parent then return end
  local go = Object.Instantiate(tmpl.gameObject, parent)
  -- Kept inside the field's width (about 30 units a character at its size).
  local room = math.max(0, 520 - 15 * #text)
  -- It rises no higher than just below the HUD's counters (which move up on taller screens).
  local top = 690 + (field.extra or 0)
  local x = math.max(-room, math.min(room, at.x))
  go.transform.localPosition = Vector3.New(x, math.min(at.y + 40, top - 60), 0)
  go:SetActive(true)
  local label = go:GetComponent("Text")
  label.text = text
  label.color = colour
  go.transform:TweenLocalMoveY(math.min(at.y + 190, top), 0.9):SetEase(Ease.OutQuad)
  label:TweenFade(0, 0.9):SetEase(Ease.InQuad):OnComplete(function()
    if Alive(go) then Object.Destroy(go) end
  end)
end

-- A counter grows for an instant and settles back.
function Juice.Bump(go)
  if not Alive(go) then return end
  local t = go.transform
  t:KillTweens(true)
  t.localScale = Vector3.New(1.35, 1.35, 1)
  t:TweenScale(1, 0.25):SetEase(Ease.OutBack)
end

-- A block bursts: the background shakes a little and the screen flashes.
function Juice.Burst(field)
  local bg = GameObject.Find("Canvas/Background")
  if Alive(bg) then
    local t = bg.transform
    t:KillTweens(true)
    t.localPosition = Vector3.New(Random.Range(-12, 13), Random.Range(-12, 13), 0)
    t:TweenLocalMove(Vector3.New(0, 0, 0), 0.18):SetEase(Ease.OutBack, 3)
  end
  local flash = field.field and field.field.transform:Find("Flash")
  if flash then
    local img = flash.gameObject:GetComponent("Image")
    img:KillTweens(true)
    img.color = Color.New(1, 1, 1, 0.16)
    img:TweenFade(0, 0.15)
  end
end

-- The muzzle flash at the barrel's tip, once per shot.
function Juice.Muzzle(field)
  local muzzle = field.tank and not Object.IsNull(field.tank) and field.tank.transform:Find("Muzzle")
  if not muzzle then return end
  local img = muzzle.gameObject:GetComponent("Image")
  img:KillTweens(true)
  img.color = Color.New(1, 0.95, 0.6, 1)
  muzzle.localScale = Vector3.New(1.2, 1.2, 1)
  muzzle:TweenScale(0.6, 0.1)
  img:TweenFade(0, 0.1)
end

-- A big line across the field that pops in, stays a moment and fades.
function Juice.Banner(go, text)
  if not Alive(go) then return end
  local label = go:GetComponent("Text")
  label:KillTweens(true)
  go.transform:KillTweens(true)
  label.text = text
  label.color = Color.New(1, 0.85, 0.3, 1)
  go:SetActive(true)
  go.transform.localScale = Vector3.New(0.3, 0.3, 1)
  go.transform:TweenScale(1, 0.35):SetEase(Ease.OutBack)
  label:TweenFade(0, 0.6):SetDelay(1.1):OnComplete(function()
    if Alive(go) then go:SetActive(false) end
  end)
end

-- Panels open by growing from the middle and close by shrinking; `done` follows the close.
function Juice.Open(go)
  if not Alive(go) then return end
  -- A close still under way finishes first (it hides the panel), then the panel opens.
  go.transform:KillTweens(true)
  go:SetActive(true)
  -- On unscaled time, so a paused game's dialogs animate too.
  go.transform.localScale = Vector3.New(0.6, 0.6, 1)
  go.transform:TweenScale(1, 0.22):SetEase(Ease.OutBack):SetUpdate(true)
end

function Juice.Close(go, done)
  if not Alive(go) then
    if done then done() end
    return
  end
  go.transform:KillTweens(true)
  go.transform:TweenScale(0.6, 0.12):SetEase(Ease.InQuad):SetUpdate(true):OnComplete(function()
    if Alive(go) then
      go:SetActive(false)
      go.transform.localScale = Vector3.New(1, 1, 1)
    end
    if done then done() end
  end)
end

-- Cool blue for one hit point, warm red at 16; past that the hue goes on turning with each
-- doubling of the hit points.
local function FromHue(h)
  local r = math.abs(h * 6 - 3) - 1
  local g = 2 - math.abs(h * 6 - 2)
  local b = 2 - math.abs(h * 6 - 4)
  local function c(v) return 0.3 + 0.65 * math.max(0, math.min(1, v)) end
  return Color.New(c(r), c(g), c(b), 1)
end

function Juice.HitPointColour(hp)
  hp = math.max(1, hp or 1)
  if hp <= 16 then
    local k = (hp - 1) / 15
    return Color.New(0.35 + 0.6 * k, 0.75 - 0.35 * k, 0.95 - 0.6 * k, 1)
  end
  local doublings = math.log(hp / 16) / math.log(2)
  return FromHue((0.0 + 0.17 * doublings) % 1)
end

return Juice

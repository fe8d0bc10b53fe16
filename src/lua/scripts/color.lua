-- Colours as tables {r, g, b, a} with components from 0 to 1.
local setmetatable, rawget = setmetatable, rawget

Color = {}
local C = Color

local function new(r, g, b, a) return setmetatable({r = r or 0, g = g or 0, b = b or 0, a = a or 1}, C) end

C.__index = function(t, k) return rawget(C, k) end
C.__eq = function(x, y)
  return math.abs(x.r - y.r) < 1e-5 and math.abs(x.g - y.g) < 1e-5 and math.abs(x.b - y.b) < 1e-5
    and math.abs(x.a - y.a) < 1e-5
end
C.__mul = function(x, s)
  if type(s) == "number" then return new(x.r * s, x.g * s, x.b * s, x.a * s) end
  return new(x.r * s.r, x.g * s.g, x.b * s.b, x.a * s.a)
end
C.__add = function(x, y) return new(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a) end
C.__tostring = function(x) return string.format("RGBA(%.3f, %.3f, %.3f, %.3f)", x.r, x.g, x.b, x.a) end

C.New = new
function C.Lerp(x, y, t)
  t = math.min(math.max(t, 0), 1)
  return new(x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t)
end

local named = {
  white = {1, 1, 1, 1}, black = {0, 0, 0, 1}, red = {1, 0, 0, 1}, green = {0, 1, 0, 1},
  blue = {0, 0, 1, 1}, yellow = {1, 0.92156863, 0.015686275, 1}, gray = {0.5, 0.5, 0.5, 1},
  grey = {0.5, 0.5, 0.5, 1}, clear = {0, 0, 0, 0},
}
setmetatable(C, {__call = function(_, r, g, b, a) return new(r, g, b, a) end, __index = function(_, k)
  local n = named[k]
  if n then return new(n[1], n[2], n[3], n[4]) end
end})

-- Vector2 values as tables {x, y}; host conversions give them this metatable.
local sqrt, setmetatable, rawget = math.sqrt, setmetatable, rawget

Vector2 = {}
local V = Vector2
local methods = {}

local function new(x, y) return setmetatable({x = x or 0, y = y or 0}, V) end

V.__index = function(t, k) return methods[k] or rawget(V, k) end
V.__add = function(a, b) return new(a.x + b.x, a.y + b.y) end
V.__sub = function(a, b) return new(a.x - b.x, a.y - b.y) end
V.__unm = function(a) return new(-a.x, -a.y) end
V.__mul = function(a, b)
  if type(a) == "number" then return new(a * b.x, a * b.y) end
  return new(a.x * b, a.y * b)
end
V.__div = function(a, d) return new(a.x / d, a.y / d) end
V.__eq = function(a, b)
  local dx, dy = a.x - b.x, a.y - b.y
  return dx * dx + dy * dy < 1e-10
end
V.__tostring = function(a) return string.format("(%.2f, %.2f)", a.x, a.y) end

V.New = new
function V.Dot(a, b) return a.x * b.x + a.y * b.y end
function V.Distance(a, b) return (a - b):Magnitude() end
function V.Lerp(a, b, t)
  t = math.min(math.max(t, 0), 1)
  return new(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t)
end

function methods.Magnitude(a) return sqrt(a.x * a.x + a.y * a.y) end
function methods.SqrMagnitude(a) return a.x * a.x + a.y * a.y end
function methods.Normalize(a)
  local m = methods.Magnitude(a)
  if m > 1e-5 then a.x, a.y = a.x / m, a.y / m else a.x, a.y = 0, 0 end
  return a
end
function methods.Clone(a) return new(a.x, a.y) end
function methods.Set(a, x, y) a.x, a.y = x or 0, y or 0 return a end

setmetatable(V, {__call = function(_, x, y) return new(x, y) end, __index = function(_, k)
  if k == "zero" then return new(0, 0) end
  if k == "one" then return new(1, 1) end
  if k == "up" then return new(0, 1) end
  if k == "down" then return new(0, -1) end
  if k == "right" then return new(1, 0) end
  if k == "left" then return new(-1, 0) end
end})

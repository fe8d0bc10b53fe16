-- Vector3 values as tables {x, y, z}; host conversions give them this metatable.
local sqrt, acos, min, max = math.sqrt, math.acos, math.min, math.max
local rawget, setmetatable = rawget, setmetatable

Vector3 = {}
local V = Vector3
local methods = {}

local function new(x, y, z) return setmetatable({x = x or 0, y = y or 0, z = z or 0}, V) end

V.__index = function(t, k)
  local m = methods[k]
  if m then return m end
  return rawget(V, k)
end
V.__call = function(_, x, y, z) return new(x, y, z) end
V.__add = function(a, b) return new(a.x + b.x, a.y + b.y, a.z + b.z) end
V.__sub = function(a, b) return new(a.x - b.x, a.y - b.y, a.z - b.z) end
V.__unm = function(a) return new(-a.x, -a.y, -a.z) end
V.__mul = function(a, b)
  if type(a) == "number" then return new(a * b.x, a * b.y, a * b.z) end
  return new(a.x * b, a.y * b, a.z * b)
end
V.__div = function(a, d) return new(a.x / d, a.y / d, a.z / d) end
V.__eq = function(a, b)
  local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
  return dx * dx + dy * dy + dz * dz < 1e-10
end
V.__tostring = function(a) return string.format("(%.2f, %.2f, %.2f)", a.x, a.y, a.z) end

V.New = new
function V.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end
function V.Cross(a, b)
  return new(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x)
end
function V.Distance(a, b) return (a - b):Magnitude() end
function V.Lerp(a, b, t)
  t = min(max(t, 0), 1)
  return new(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t)
end
function V.Angle(a, b)
  local d = a:Magnitude() * b:Magnitude()
  if d < 1e-10 then return 0 end
  return acos(min(max(V.Dot(a, b) / d, -1), 1)) * 57.29577951308232
end
function V.Scale(a, b) return new(a.x * b.x, a.y * b.y, a.z * b.z) end

function methods.Magnitude(a) return sqrt(a.x * a.x + a.y * a.y + a.z * a.z) end
function methods.SqrMagnitude(a) return a.x * a.x + a.y * a.y + a.z * a.z end
function methods.Normalize(a)
  local m = methods.Magnitude(a)
  if m > 1e-5 then a.x, a.y, a.z = a.x / m, a.y / m, a.z / m else a.x, a.y, a.z = 0, 0, 0 end
  return a
end
function methods.Clone(a) return new(a.x, a.y, a.z) end
function methods.Set(a, x, y, z) a.x, a.y, a.z = x or 0, y or 0, z or 0 return a end
methods.Normalized = function(a) return methods.Normalize(methods.Clone(a)) end

setmetatable(V, {__call = V.__call, __index = function(_, k)
  if k == "zero" then return new(0, 0, 0) end
  if k == "one" then return new(1, 1, 1) end
  if k == "up" then return new(0, 1, 0) end
  if k == "down" then return new(0, -1, 0) end
  if k == "right" then return new(1, 0, 0) end
  if k == "left" then return new(-1, 0, 0) end
  if k == "forward" then return new(0, 0, 1) end
  if k == "back" then return new(0, 0, -1) end
end})

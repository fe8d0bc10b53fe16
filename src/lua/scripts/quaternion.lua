-- Rotations as tables {x, y, z, w}; a minimal set: identity, Euler and multiplication.
local sin, cos, rad, setmetatable, rawget = math.sin, math.cos, math.rad, setmetatable, rawget

Quaternion = {}
local Q = Quaternion

local function new(x, y, z, w) return setmetatable({x = x or 0, y = y or 0, z = z or 0, w = w or 1}, Q) end

Q.__index = function(t, k) return rawget(Q, k) end
Q.__mul = function(a, b)
  if getmetatable(b) == Vector3 then
    -- v' = q * v * q^-1, expanded
    local x, y, z, w = a.x, a.y, a.z, a.w
    local ix = w * b.x + y * b.z - z * b.y
    local iy = w * b.y + z * b.x - x * b.z
    local iz = w * b.z + x * b.y - y * b.x
    local iw = -x * b.x - y * b.y - z * b.z
    return Vector3.New(ix * w + iw * -x + iy * -z - iz * -y,
                       iy * w + iw * -y + iz * -x - ix * -z,
                       iz * w + iw * -z + ix * -y - iy * -x)
  end
  return new(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
             a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
             a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
             a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
end
Q.__tostring = function(q) return string.format("(%.3f, %.3f, %.3f, %.3f)", q.x, q.y, q.z, q.w) end

Q.New = new
-- Z, then X, then Y, in degrees.
function Q.Euler(x, y, z)
  if type(x) == "table" then x, y, z = x.x, x.y, x.z end
  local hx, hy, hz = rad(x) * 0.5, rad(y) * 0.5, rad(z) * 0.5
  local qx = new(sin(hx), 0, 0, cos(hx))
  local qy = new(0, sin(hy), 0, cos(hy))
  local qz = new(0, 0, sin(hz), cos(hz))
  return qy * qx * qz
end
function Q.AngleAxis(angle, axis)
  local h = rad(angle) * 0.5
  local s = sin(h)
  local m = math.sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z)
  if m < 1e-6 then return new(0, 0, 0, 1) end
  return new(axis.x / m * s, axis.y / m * s, axis.z / m * s, cos(h))
end

setmetatable(Q, {__call = function(_, x, y, z, w) return new(x, y, z, w) end, __index = function(_, k)
  if k == "identity" then return new(0, 0, 0, 1) end
end})

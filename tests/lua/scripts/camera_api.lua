-- Camera conversions between world, viewport and screen points. The screen is 1080 x 1920
-- pixels; the camera shows 1920 units of height around (100, 50), 10 units in front.
local function near(a, b) return math.abs(a - b) < 1e-2 end
local function same(v, x, y, z)
  return near(v.x, x) and near(v.y, y) and near(v.z, z)
end

local cam = GameObject.New("Main Camera"):AddComponent("Camera")
cam.transform.position = Vector3.New(100, 50, -10)
cam.orthographicSize = 960
assert(cam.pixelWidth == 1080 and cam.pixelHeight == 1920 and near(cam.aspect, 1080 / 1920))

local centre = Vector3.New(100, 50, 0)
assert(same(cam:WorldToViewportPoint(centre), 0.5, 0.5, 10))
assert(same(cam:WorldToScreenPoint(centre), 540, 960, 10))
assert(same(cam:ScreenToWorldPoint(Vector3.New(0, 0, 10)), 100 - 540, 50 - 960, 0),
       "the bottom-left pixel")
assert(same(cam:ViewportToScreenPoint(Vector3.New(1, 1, 0)), 1080, 1920, 0))
assert(same(cam:ScreenToViewportPoint(Vector3.New(270, 480, 3)), 0.25, 0.25, 3))
-- World to screen and back is the same point.
local p = Vector3.New(321, -77, 4)
local back = cam:ScreenToWorldPoint(cam:WorldToScreenPoint(p))
assert(same(back, p.x, p.y, p.z))
cam.backgroundColor = Color.New(0.1, 0.2, 0.3, 1)
assert(near(cam.backgroundColor.b, 0.3))

local ok, err = pcall(cam.WorldToScreenPoint, cam, 5)
assert(not ok and err:find("Camera.WorldToScreenPoint") and err:find("Vector3"), err)

-- The main camera is the one tagged so.
assert(Camera.main == nil, "no camera is tagged yet")
cam.gameObject.tag = "MainCamera"
assert(Camera.main == cam)
cam.enabled = false
assert(Camera.main == nil, "a disabled camera is not the main one")

-- A world of bench/worlds/ stepped by LÖVE's own physics: the same world and the same work per
-- step as bench_gameplay's bare Box2D program (same scale, walls, shapes, materials; blocks moved
-- by velocity, a bullet turned only when its direction changed). Arguments: the world file and
-- the number of steps. Prints one line: "love_step_us <mean CPU µs per step> contacts <begun>".
local kStep, kWidth, kHeight, kWall = 0.02, 1080, 1920, 20

function love.load(args)
  local file, steps
  for _, a in ipairs(args) do
    if not file and a:match("%.txt$") then file = a elseif file and not steps then steps = tonumber(a) end
  end
  love.physics.setMeter(100)
  local world = love.physics.newWorld(0, 0, true)
  local began = 0
  world:setCallbacks(function() began = began + 1 end)
  local function box(x, y, w, h, kind)
    local body = love.physics.newBody(world, x, y, kind)
    local f = love.physics.newFixture(body, love.physics.newRectangleShape(w, h))
    f:setRestitution(1)
    f:setFriction(0)
    return body
  end
  box(kWidth / 2, kHeight + kWall / 2, kWidth + 2 * kWall, kWall, "static")
  box(kWidth / 2, -kWall / 2, kWidth + 2 * kWall, kWall, "static")
  box(-kWall / 2, kHeight / 2, kWall, kHeight, "static")
  box(kWidth + kWall / 2, kHeight / 2, kWall, kHeight, "static")
  local bullets, blocks = {}, {}
  for line in io.lines(file) do
    local kind, a, b, c, d = line:match("^(%a+)%s+(%S+)%s+(%S+)%s*(%S*)%s*(%S*)")
    if kind == "bullet" then
      local body = love.physics.newBody(world, tonumber(a), tonumber(b), "dynamic")
      body:setFixedRotation(true)
      local f = love.physics.newFixture(body, love.physics.newCircleShape(8), 1)
      f:setRestitution(1)
      f:setFriction(0)
      body:setLinearVelocity(tonumber(c), tonumber(d))
      bullets[#bullets + 1] = body
    elseif kind == "block" then
      blocks[#blocks + 1] = box(tonumber(a), tonumber(b), 100, 40, "kinematic")
    end
  end
  local t0 = os.clock()  -- CPU time of the process: the load of other programs stays out
  for _ = 1, steps do
    for i = 1, #blocks do blocks[i]:setLinearVelocity(0, -1 / kStep) end
    for i = 1, #bullets do
      local body = bullets[i]
      local vx, vy = body:getLinearVelocity()
      if vx * vx + vy * vy >= 1e-8 then
        local angle = math.atan2(-vx, vy)
        if angle ~= body:getAngle() then body:setAngle(angle) end
      end
    end
    world:update(kStep, 8, 3)
  end
  local seconds = os.clock() - t0
  io.write(string.format("love_step_us %.3f contacts %d\n", seconds * 1e6 / steps, began))
  io.flush()
  love.event.quit()
end

-- Rigid bodies, colliders, tags and layers as a game script drives them.
local function near(a, b, eps) return math.abs(a - b) < (eps or 1e-3) end

function Setup()
  crate = GameObject.New("Crate")
  crate.tag = "Player"
  crate.layer = LayerMask.NameToLayer("UI")
  body = crate:AddComponent("Rigidbody2D")
  box = crate:AddComponent("BoxCollider2D")
  box.size = Vector2.New(40, 20)
  box.offset = Vector2.New(0, 5)
  box.isTrigger = true
  assert(box.size.x == 40 and box.size.y == 20 and box.offset.y == 5 and box.isTrigger)
  assert(box.attachedRigidbody == body)
  assert(crate:CompareTag("Player") and LayerMask.LayerToName(crate.layer) == "UI")
  assert(GameObject.FindGameObjectsWithTag("Player")[1] == crate)

  ball = GameObject.New("Ball")
  local circle = ball:AddComponent("CircleCollider2D")
  circle.radius = 12
  assert(circle.radius == 12 and circle.attachedRigidbody == nil, "a static collider")

  -- The world's gravity pulls bodies that feel it; this one is kicked sideways and keeps its
  -- velocity, a static one stays put.
  Physics2D.gravity = Vector2.New(0, -500)
  assert(Physics2D.gravity.y == -500)
  faller = GameObject.New("Faller"):AddComponent("Rigidbody2D")
  body.gravityScale = 0
  body.mass = 2
  body:AddForce(Vector2.New(100, 0), ForceMode2D.Impulse)
  assert(near(body.velocity.x, 50, 0.5), "impulse over mass: " .. body.velocity.x)
  anchor = GameObject.New("Anchor"):AddComponent("Rigidbody2D")
  anchor.bodyType = RigidbodyType2D.Static
  assert(anchor.bodyType == RigidbodyType2D.Static)
end

function AfterOneSecond()
  local x = crate.transform.position.x
  assert(near(x, 50, 2), "moved at its velocity, at " .. x)
  assert(anchor.transform.position.y == 0 and near(anchor.velocity.y, 0))
  assert(faller.velocity.y < -400 and faller.transform.position.y < -200, "it fell")
  local ok, err = pcall(function() anchor.bodyType = 7 end)
  assert(not ok and err:find("bodyType"), err)
end

// Numbers from scripts that would break the engine: non-finite values are refused with an
// error naming the member, and huge finite ones never reach Box2D as a degenerate shape.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "lua_test_fixture.h"

namespace {

using HostileNumbersTest = luatest::LuaTest;

TEST_F(HostileNumbersTest, NonFiniteNumbersAreRefusedByMemberAndTheWorldStepsOn) {
  Run(R"(
    local go = GameObject.New("N")
    body = go:AddComponent("Rigidbody2D")
    box = go:AddComponent("BoxCollider2D")
    circle = GameObject.New("C"):AddComponent("CircleCollider2D")
    local V2, V3 = Vector2.New, Vector3.New
    local cases = {
      {"BoxCollider2D.size", function(v) box.size = V2(v, 1) end},
      {"BoxCollider2D.offset", function(v) box.offset = V2(1, v) end},
      {"CircleCollider2D.radius", function(v) circle.radius = v end},
      {"Rigidbody2D.velocity", function(v) body.velocity = V2(v, 0) end},
      {"Rigidbody2D.angularVelocity", function(v) body.angularVelocity = v end},
      {"Rigidbody2D.mass", function(v) body.mass = v end},
      {"Rigidbody2D.drag", function(v) body.drag = v end},
      {"Rigidbody2D.gravityScale", function(v) body.gravityScale = v end},
      {"Rigidbody2D.AddForce", function(v) body:AddForce(V2(v, v)) end},
      {"Rigidbody2D.MovePosition", function(v) body:MovePosition(V2(0, v)) end},
      {"Transform.localScale", function(v) go.transform.localScale = V3(v, 1, 1) end},
      {"Time.timeScale", function(v) Time.timeScale = v end},
      {"Time.fixedDeltaTime", function(v) Time.fixedDeltaTime = v end},
    }
    for _, c in ipairs(cases) do
      for _, v in ipairs({0/0, 1/0, -1/0}) do
        local ok, err = pcall(c[2], v)
        assert(not ok and err:find(c[1], 1, true), c[1] .. " " .. v .. ": " .. tostring(err))
      end
    end
    assert(not pcall(function() Time.fixedDeltaTime = 1e-300 end))
    assert(not pcall(function() Time.timeScale = 1e300 end))
    -- Huge and tiny finite sizes are taken; Box2D gets them within its range.
    box.size = V2(1e30, 1e-30)
    circle.radius = 1e38
    go.transform.localScale = V3(1e38, 1e38, 1)
  )");
  engine.RunSeconds(0.5);
  // A scale that reached NaN on the host side (not from a script) gives a usable shape too.
  engine::SceneObject::Find("C")->GetTransform().SetLocalScale({NAN, NAN, 1});
  Run("circle.radius = 5");
  engine.RunSeconds(0.5);
}

}  // namespace

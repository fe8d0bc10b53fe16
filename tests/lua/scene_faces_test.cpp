// Cameras and 2D physics as game scripts drive them; the assertions are in the Lua scripts.
#include <gtest/gtest.h>

#include <box2d/b2_fixture.h>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/platform/screen.h"
#include "lua_test_fixture.h"

namespace {

using SceneFacesTest = luatest::LuaTest;

TEST_F(SceneFacesTest, CameraConversionsFromScripts) {
  // Conversions between screen and world depend on the screen's size, so it is fixed before the
  // script runs.
  engine::Screen::SetSize(1080, 1920);
  RunScript("camera_api.lua");
}

TEST_F(SceneFacesTest, BodiesCollidersTagsAndLayersFromScripts) {
  RunScript("physics_api.lua");
  // Setup and AfterOneSecond are globals the script leaves behind, so the engine can be stepped
  // from here between them.
  Run("Setup()");
  // A material change reaches the live shape, not only the next one built.
  Run(R"(box.friction = 0.9; box.bounciness = 0.25)");
  // No frame runs between the script's change and these reads, so the values must already be on
  // the existing fixture.
  auto* box = engine::SceneObject::Find("Crate")->GetComponent<engine::BoxCollider2D>();
  ASSERT_TRUE(box && box->Fixture());
  EXPECT_FLOAT_EQ(box->Fixture()->GetFriction(), 0.9f);
  EXPECT_FLOAT_EQ(box->Fixture()->GetRestitution(), 0.25f);
  engine.RunSeconds(1);
  Run("AfterOneSecond()");
}

TEST_F(SceneFacesTest, DestroyedObjectsReadAsNullAndTheirMembersNameThemselves) {
  Run(R"(
    doomed = GameObject.New("Doomed")
    label = doomed:AddComponent("Text")
    body = doomed:AddComponent("Rigidbody2D")
    box = doomed:AddComponent("BoxCollider2D")
    assert(box.attachedRigidbody == body)
    Object.DestroyImmediate(body)
    assert(Object.IsNull(body) and box.attachedRigidbody == nil, "a reference to it reads nil")
    Object.Destroy(doomed)
    assert(not Object.IsNull(label), "destroyed at the end of the frame")
  )");
  // Object.Destroy takes effect when this frame ends, and the label goes with its object. The
  // variables are globals because the next chunk must still hold references to what was destroyed;
  // taking SetActive from such a reference works, and calling it is what raises.
  engine.RunFrame();
  Run(R"(
    assert(Object.IsNull(doomed) and doomed:IsNull() and Object.IsNull(label))
    assert(GameObject.Find("Doomed") == nil)
    local ok, err = pcall(function() return label.text end)
    assert(not ok and err:find("Text.text") and err:find("destroyed"), err)
    ok, err = pcall(doomed.SetActive, doomed, true)
    assert(not ok and err:find("GameObject.SetActive") and err:find("destroyed"), err)
  )");
}

}  // namespace

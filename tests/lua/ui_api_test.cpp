// The UI's script face: buttons, images, canvases and scripted input reached from Lua.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "lua_test_fixture.h"
#include "support/ui_scene.h"

namespace luatest {
namespace {

// Checks that Lua scripts and C++ see the same UI objects, with state crossing in both directions.
// The constructor places a Box that scripts look up by name, and globals such as `clicks` and `id`
// outlive the chunk that set them. Input is queued by a script and takes effect only as frames
// run, so the tap test steps the engine before it reads results.
class UiApiTest : public LuaTest {
 protected:
  UiApiTest() { ui.Box("Box", nullptr, 540, 960); }
  testsupport::UiScene ui;
};

TEST_F(UiApiTest, AScriptWiresAButtonAndTapsItThroughScriptedInput) {
  Run(R"(
    clicks = 0
    local box = GameObject.Find("Box")
    local button = box:AddComponent("Button")
    id = button:AddListener(function() clicks = clicks + 1 end)
    local image = box:GetComponent("Image")
    image.color = Color(1, 0, 0, 0.5)
    Input.QueueTap(540, 960)
  )");
  // The second of these frames is the one in which the touch reads as Ended, which the check on
  // GetTouch(0) below depends on.
  engine.RunFrames(2);
  auto r = Run(R"(
    local box = GameObject.Find("Box")
    return clicks, box:GetComponent("Image").color.a, EventSystem.current ~= nil,
           Input.GetTouch(0).phase == TouchPhase.Ended
  )");
  EXPECT_EQ((*r)[0].Number(), 1);
  EXPECT_FLOAT_EQ(float((*r)[1].Number()), 0.5f);
  EXPECT_TRUE((*r)[2].Bool());
  EXPECT_TRUE((*r)[3].Bool()) << "the tap lifted in this frame";
  // `id` is the global stored when the listener was added. The same tap is queued again, so a
  // count still at 1 shows that the removal worked.
  Run(R"(GameObject.Find("Box"):GetComponent("Button"):RemoveListener(id); Input.QueueTap(540, 960))");
  engine.RunFrames(2);
  EXPECT_EQ((*Run("return clicks"))[0].Number(), 1);
}

TEST_F(UiApiTest, MembersRefuseArgumentsOfTheWrongType) {
  Run(R"(button = GameObject.Find("Box"):AddComponent("Button"))");
  std::string e = ErrorOf("button:AddListener(5)");
  EXPECT_NE(e.find("AddListener"), std::string::npos) << e;
  e = ErrorOf("Input.QueueTap('left', 3)");
  EXPECT_NE(e.find("QueueTap"), std::string::npos) << e;
}

TEST_F(UiApiTest, ARendererSharesItsMaterialsRenderQueue) {
  engine::Material mat("m", nlohmann::ordered_json::object());
  auto* go = engine::SceneObject::Create("R");
  go->AddComponent<engine::Renderer>()->sharedMaterial = &mat;
  Run(R"(
    local r = GameObject.Find("R"):GetComponent("Renderer")
    r.sharedMaterial.renderQueue = 2500
    r.sortingOrder = 3
  )");
  // The script wrote through the renderer's sharedMaterial, so reading 2500 from `mat` itself
  // shows that no copy was made.
  EXPECT_EQ(mat.RenderQueue(), 2500);
  EXPECT_EQ(go->GetComponent<engine::Renderer>()->sortingOrder, 3);
}

TEST_F(UiApiTest, AScriptSetsTextsAndLaysOutARow) {
  engine::SceneObject* row = ui.Box("Row", nullptr, 540, 400, 10);
  for (int i = 1; i <= 3; ++i) ui.Box("Item" + std::to_string(i), row, 0, 0, 100);
  // The script finds its objects by name, so Row and Item1 to Item3 must exist before it runs.
  RunScript("ui_text_layout.lua");
}

}  // namespace
}  // namespace luatest

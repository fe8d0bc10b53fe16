// Graphic meshes, canvases, buttons, layout and projection.
#include <gmock/gmock.h>

#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_transform_utility.h"
#include "support/engine_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

using UiToolkit = testsupport::EngineTest;

TEST_F(UiToolkit, ASimpleImageMeshRunsBottomLeftTopLeftTopRightBottomRight) {
  auto* go = SceneObject::Create("img", true);
  go->GetUiTransform()->SetSizeDelta({100, 50});
  auto* img = go->AddComponent<engine::Image>();
  // The size of 100 by 50 lies around the centre, so the corners are at 50 and 25 units either
  // way. Mesh() builds on demand, and the rebuild count below shows when it did.
  const auto& m = img->Mesh();
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].position, Vec3(-50, -25, 0));
  EXPECT_EQ(m[1].position, Vec3(-50, 25, 0));
  EXPECT_EQ(m[2].position, Vec3(50, 25, 0));
  EXPECT_EQ(m[3].position, Vec3(50, -25, 0));
  int built = img->RebuildCount();
  img->Mesh();
  EXPECT_EQ(img->RebuildCount(), built) << "nothing changed, nothing rebuilt";
  // A change of size alone marks the mesh as out of date; the rebuild happens in the next Mesh()
  // call.
  go->GetUiTransform()->SetSizeDelta({120, 50});
  img->Mesh();
  EXPECT_EQ(img->RebuildCount(), built + 1);
  // type is a plain field, so the test marks the image dirty by hand after writing it. A sliced
  // image has a grid of 4 by 4 vertices, hence 16.
  img->type = engine::Image::Type::Sliced;
  img->SetAllDirty();
  EXPECT_EQ(img->Mesh().size(), 16u);
}

TEST_F(UiToolkit, SwitchingACanvasOffAndOnRebuildsItsGraphics) {
  auto* root = SceneObject::Create("root", true);
  auto* canvas = root->AddComponent<engine::Canvas>();
  auto* child = SceneObject::Create("child", true);
  child->GetTransform().SetParent(&root->GetTransform(), false);
  auto* img = child->AddComponent<engine::Image>();
  // Building the mesh first clears the dirty flag, so a set flag at the end can only come from
  // switching the canvas.
  img->Mesh();
  int before = canvas->RebuildCount();
  EXPECT_FALSE(img->VerticesDirty());
  canvas->SetEnabled(false);
  canvas->SetEnabled(true);
  // Off and on together count as one rebuild.
  EXPECT_EQ(canvas->RebuildCount(), before + 1);
  EXPECT_TRUE(img->VerticesDirty());
  EXPECT_EQ(engine::Canvas::FindInParents(*child), canvas);
}

TEST_F(UiToolkit, RemovingAllListenersKeepsTheSceneWiredCalls) {
  auto* panel = SceneObject::Create("panel");
  auto* go = SceneObject::Create("button", true);
  auto* b = go->AddComponent<engine::Button>();
  // This call belongs to the button's own data, not to the listeners added at run time. Clicking
  // must still switch the panel off after all listeners have been removed.
  b->persistentCalls.push_back({panel, "SetActive", false});
  int runtime = 0;
  b->OnClick().AddListener([&] { ++runtime; });
  b->OnClick().RemoveAllListeners();
  b->Click();
  EXPECT_EQ(runtime, 0);
  EXPECT_FALSE(panel->ActiveSelf());
  b->OnClick().AddListener([&] { ++runtime; });
  // The listener added just before is in place, so an unchanged count shows that Click() itself
  // does nothing on a button that is not interactable.
  b->interactable = false;
  b->Click();
  EXPECT_EQ(runtime, 0);
}

TEST_F(UiToolkit, AHorizontalLayoutPutsChildrenInARowAndFitsTheWidth) {
  auto* content = SceneObject::Create("content", true);
  content->GetUiTransform()->SetPivot({0, 0.5f});
  auto* layout = content->AddComponent<engine::HorizontalLayoutGroup>();
  layout->spacing = 10;
  for (int i = 0; i < 3; ++i) {
    auto* item = SceneObject::Create("item", true);
    item->GetUiTransform()->SetSizeDelta({200, 100});
    item->GetTransform().SetParent(&content->GetTransform(), false);
    // The inactive middle item stays a child, so the third keeps index 2, but it must take up
    // neither width nor spacing.
    if (i == 1) item->SetActive(false);
  }
  layout->Layout();
  // Two active items and one gap: 200 + 10 + 200 = 410.
  EXPECT_FLOAT_EQ(content->GetUiTransform()->Width(), 410);
  // Items are placed by their centre: 200 / 2 = 100 for the first, and 200 + 10 + 100 = 310 for
  // the third.
  EXPECT_FLOAT_EQ(content->GetTransform().GetChild(0)->LocalPosition().x, 100);
  EXPECT_FLOAT_EQ(content->GetTransform().GetChild(2)->LocalPosition().x, 310);
}

TEST_F(UiToolkit, ScreenPointsProjectOntoARectanglesPlaneThroughTheCamera) {
  auto* camGo = SceneObject::Create("cam");
  camGo->GetTransform().SetPosition({100, 0, -10});
  auto* cam = camGo->AddComponent<engine::Camera>();
  // The orthographic size is half the view height, so 960 units span 1920 pixels and one pixel
  // covers 0.5 units.
  cam->orthographicSize = 480;  // half a pixel per unit on a 1920 pixel screen
  auto* rect = SceneObject::Create("rect", true);
  rect->GetTransform().SetPosition({0, 0, 50});
  Vec3 world;
  // The point is 20 px right of the screen centre and 40 px below it, which is 10 and -20 units.
  // Added to the camera's x of 100 this gives {110, -20}, and z is that of the rectangle's plane.
  ASSERT_TRUE(engine::UiTransformUtility::ScreenPointToWorldPointInRectangle(
      *rect->GetUiTransform(), {540 + 20, 960 - 40}, cam, world));
  EXPECT_TRUE(engine::Near(world, {110, -20, 50})) << world.x << "," << world.y;
  // Without a camera one pixel is one unit and the screen centre is the origin, so x = 540.5 gives
  // 0.5.
  ASSERT_TRUE(engine::UiTransformUtility::ScreenPointToWorldPointInRectangle(
      *rect->GetUiTransform(), {540.5f, 960}, nullptr, world));
  EXPECT_TRUE(engine::Near(world, {0.5f, 0, 50}));
  // Turned edge-on to the view, the plane is never met.
  rect->GetTransform().SetEulerAngles({0, 90, 0});
  EXPECT_FALSE(engine::UiTransformUtility::ScreenPointToWorldPointInRectangle(
      *rect->GetUiTransform(), {540, 960}, cam, world));
}

}  // namespace

// The small UI components: render queue, depth, skewed image, ray ignoring, the FPS label
// and the spinner.
#include <gtest/gtest.h>

#include "engine/assets/material.h"
#include "engine/gui/gui.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"
#include "ui/dui_ray_ignore.h"
#include "ui/show_fps.h"
#include "ui/sz_ui_render_queue.h"
#include "ui/ui_depth.h"
#include "ui/ui_skew_image.h"
#include "ui/wait.h"

namespace vuz {
namespace {

using engine::SceneObject;
using engine::Vec3;

using SmallComponents = testsupport::EngineTest;

TEST_F(SmallComponents, SZUIRenderQueueSetsTheSharedMaterialAndRunsOnceWhenAsked) {
  engine::Material mat("m", nlohmann::ordered_json::object());
  // A material made from an empty JSON object starts at 3000, so the 3100 read later can only come
  // from the component.
  EXPECT_EQ(mat.RenderQueue(), 3000);
  auto* a = SceneObject::Create("a");
  a->AddComponent<engine::Renderer>()->sharedMaterial = &mat;
  auto* q = a->AddComponent<SZUIRenderQueue>();
  q->renderQueue = 3100;
  engine.RunFrames(2);
  EXPECT_EQ(mat.RenderQueue(), 3100);
  // runOnlyOnce was left alone here, so the component stays enabled after its frames. The bare
  // object below sets it and is switched off after one.
  EXPECT_TRUE(q->Enabled());
  auto* bare = SceneObject::Create("bare")->AddComponent<SZUIRenderQueue>();
  bare->runOnlyOnce = true;
  engine.RunFrame();
  EXPECT_FALSE(bare->Enabled()) << "no renderer, still once";
}

TEST_F(SmallComponents, UIDepthSortsACanvasOrTheRenderersBelowActiveObjects) {
  // No canvas is added by hand, so the one found after the frame was made by UIDepth itself.
  auto* ui = SceneObject::Create("ui", true);
  auto* d = ui->AddComponent<UIDepth>();
  d->order = 7;
  auto* world = SceneObject::Create("world");
  auto* top = world->AddComponent<engine::Renderer>();
  auto* on = SceneObject::Create("on");
  on->GetTransform().SetParent(&world->GetTransform());
  auto* onR = on->AddComponent<engine::Renderer>();
  onR->SetEnabled(false);  // disabled, on an active object: it counts
  auto* off = SceneObject::Create("off");
  off->GetTransform().SetParent(&world->GetTransform());
  auto* offR = off->AddComponent<engine::Renderer>();
  off->SetActive(false);
  // order and isUI are set after AddComponent but before the frame, because the values are applied
  // when the frame runs. With isUI off the order goes to the renderers: top and onR get 4, while
  // offR keeps 0 as its object is inactive.
  auto* wd = world->AddComponent<UIDepth>();
  wd->order = 4;
  wd->isUI = false;
  engine.RunFrame();
  auto* canvas = ui->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->overrideSorting);
  EXPECT_EQ(canvas->sortingOrder, 7);
  EXPECT_EQ(top->sortingOrder, 4);
  EXPECT_EQ(onR->sortingOrder, 4);
  EXPECT_EQ(offR->sortingOrder, 0);
}

TEST_F(SmallComponents, UISkewImageMovesOnlyTheCornerItIsGiven) {
  auto* go = SceneObject::Create("skew", true);
  go->GetUiTransform()->SetSizeDelta({137, 100});
  auto* img = go->AddComponent<UISkewImage>();
  auto plain = img->Mesh();
  img->SetOffsetRightTop({10, 0, 0});
  EXPECT_TRUE(img->VerticesDirty());
  auto skewed = img->Mesh();
  ASSERT_EQ(skewed.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(skewed[i].position, plain[i].position + (i == 2 ? Vec3(10, 0, 0) : Vec3()));
  EXPECT_EQ(img->GetOffsetVector(7), img->offsetRightButtom);
  // The width, once per rebuild.
  int widths = 0;
  for (const auto& e : log->Entries())
    widths += e.level == engine::LogLevel::Info && e.text == "137.000000";
  EXPECT_EQ(widths, 2);
}

TEST_F(SmallComponents, IgnoreRayCastLetsClicksThroughToTheElementBehind) {
  testsupport::UiScene ui;
  int behind = 0, front = 0;
  ui.Box("behind", nullptr, 540, 960)->AddComponent<engine::Button>()->OnClick().AddListener([&] {
    ++behind;
  });
  // Made second and at the same spot, so it lies in front of "behind" and would take the tap
  // itself.
  SceneObject* cover = ui.Box("cover", nullptr, 540, 960);
  cover->AddComponent<engine::Button>()->OnClick().AddListener([&] { ++front; });
  // The cover keeps its image and its button. The count of 0 therefore shows that the ray passed
  // through, not that there was nothing to click.
  cover->AddComponent<CIgnoreRayCast>();
  ui.Tap(540, 960);
  EXPECT_EQ(behind, 1);
  EXPECT_EQ(front, 0);
}

TEST_F(SmallComponents, ShowFPSDrawsItsLabelCentredAtTheTop) {
  SceneObject::Create("fps")->AddComponent<ShowFPS>();
  engine.RunFrames(2);
  const auto& labels = engine::GUI::LastFrame();
  ASSERT_EQ(labels.size(), 1u);
  // Centred on the 1080 wide screen: (1080 - 200) / 2 = 440.
  EXPECT_EQ(labels[0].rect, (engine::Rect{440, 20, 200, 200}));
  EXPECT_EQ(labels[0].style.fontSize, 40);
  // Two decimals, rounded and not cut off: 59.996 becomes 60.00.
  EXPECT_EQ(ShowFPS::LabelText(59.996f), "FPS:60.00");
  // The measured rate varies from run to run, so only the start of the text is checked; rfind from
  // position 0 matches there or not at all.
  EXPECT_EQ(labels[0].text.rfind("FPS:", 0), 0u);
}

TEST_F(SmallComponents, WaitTurnsPerFrameOnlyWhileActiveAndStaysWithinATurn) {
  auto* go = SceneObject::Create("spinner");
  auto* w = go->AddComponent<Wait>();
  engine.RunFrames(60);
  // 60 frames give 60 degrees, one per frame. The angle read back from the transform gets a wider
  // tolerance than the plain counter.
  EXPECT_NEAR(w->NowAngle, 60, 1e-3f);
  EXPECT_NEAR(go->GetTransform().EulerAngles().z, 60, 1e-2f);
  go->SetActive(false);
  engine.RunFrames(30);
  EXPECT_NEAR(w->NowAngle, 60, 1e-3f);
  go->SetActive(true);
  // One more degree makes 360.5, which has to wrap to 0.5. The old angle was kept through the
  // inactive frames, so only this line moves it near the limit.
  w->NowAngle = 359.5f;
  engine.RunFrame();
  EXPECT_NEAR(w->NowAngle, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace vuz

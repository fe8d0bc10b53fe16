// Root canvases over the screen, with and without content scaling; nested canvases keep
// their own rectangles.
#include "engine/ui/canvas_scaler.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "support/engine_fixture.h"

namespace {

using engine::Canvas;
using engine::CanvasScaler;
using engine::SceneObject;
using engine::Screen;

class CanvasScalerTest : public testsupport::EngineTest {
 protected:
  ~CanvasScalerTest() override { Screen::SetSize(1080, 1920); }
  SceneObject* ScaledCanvas(CanvasScaler::ScreenMatchMode mode, float match = 0) {
    SceneObject* go = SceneObject::Create("Canvas", true);
    go->AddComponent<Canvas>();
    auto* s = go->AddComponent<CanvasScaler>();
    s->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s->screenMatchMode = mode;
    s->matchWidthOrHeight = match;
    engine.RunFrame();
    return go;
  }
  static engine::Vec2 Size(SceneObject* go) {
    auto r = go->GetUiTransform()->GetRect();
    return {r.width, r.height};
  }
};

// The phones and tablets the sample game runs on, against its 1080 x 1920 reference: the
// reference area always fits, and the canvas gains room on the longer side.
TEST_F(CanvasScalerTest, ExpandKeepsTheReferenceAreaOnEveryScreen) {
  struct Case {
    int w, h;
    float factor, unitsW, unitsH;
  } cases[] = {{1080, 1920, 1, 1080, 1920},       {540, 960, 0.5f, 1080, 1920},
               {720, 1280, 2 / 3.f, 1080, 1920},  {1440, 2560, 4 / 3.f, 1080, 1920},
               {1080, 2340, 1, 1080, 2340},       {1080, 2400, 1, 1080, 2400},
               {1440, 3200, 4 / 3.f, 1080, 2400}, {1536, 2048, 2048 / 1920.f, 1440, 1920}};
  SceneObject* go = ScaledCanvas(CanvasScaler::ScreenMatchMode::Expand);
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    engine.RunFrame();  // the scaler sees the new screen
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_NEAR(go->GetComponent<Canvas>()->ScaleFactor(), c.factor, 1e-4);
    EXPECT_NEAR(Size(go).x, c.unitsW, 0.05);
    EXPECT_NEAR(Size(go).y, c.unitsH, 0.05);
    EXPECT_NEAR(Canvas::ScreenWidthIn(*go), c.unitsW, 0.05);
  }
}

TEST_F(CanvasScalerTest, MatchBlendsWidthAndHeightAndBadSettingsFallBackToOne) {
  CanvasScaler s;
  s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  s.matchWidthOrHeight = 0;
  EXPECT_NEAR(s.FactorFor(540, 3840), 0.5f, 1e-5);  // width only
  s.matchWidthOrHeight = 1;
  EXPECT_NEAR(s.FactorFor(540, 3840), 2, 1e-5);  // height only
  s.matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(s.FactorFor(540, 3840), 1, 1e-5);  // half-way in log space
  s.screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
  EXPECT_NEAR(s.FactorFor(540, 3840), 2, 1e-5);
  s.referenceResolution = {0, 1920};
  EXPECT_EQ(s.FactorFor(540, 3840), 1);
  s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  s.scaleFactor = 2;
  EXPECT_EQ(s.FactorFor(540, 3840), 2);
  s.scaleFactor = -1;
  EXPECT_EQ(s.FactorFor(540, 3840), 1);
}

// A dialog with a canvas of its own (for its sorting) keeps the size its scene gave it, and
// the root canvas goes back to pixels when its scaler goes.
TEST_F(CanvasScalerTest, OnlyTheRootCanvasTakesTheScreen) {
  Screen::SetSize(540, 960);
  SceneObject* root = ScaledCanvas(CanvasScaler::ScreenMatchMode::Expand);
  SceneObject* dialog = SceneObject::Create("Dialog", true);
  dialog->GetTransform().SetParent(&root->GetTransform(), false);
  dialog->GetUiTransform()->SetSizeDelta({860, 700});
  auto* nested = dialog->AddComponent<Canvas>();
  nested->overrideSorting = true;
  EXPECT_FALSE(nested->IsRootCanvas());
  EXPECT_EQ(nested->RootCanvas(), root->GetComponent<Canvas>());
  EXPECT_EQ(Size(dialog), engine::Vec2(860, 700));
  EXPECT_EQ(Size(root), engine::Vec2(1080, 1920));
  EXPECT_EQ(Canvas::ScreenScaleOf(*dialog), 0.5f);
  root->GetComponent<CanvasScaler>()->SetEnabled(false);
  EXPECT_EQ(Size(root), engine::Vec2(540, 960));
  EXPECT_EQ(Size(dialog), engine::Vec2(860, 700));
}

}  // namespace

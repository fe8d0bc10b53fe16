// List snapping at the end of a drag on a horizontally scrolling list.
#include "ui/c_fix_grid_rect.h"

#include <gtest/gtest.h>

#include "engine/ui/scroll_rect.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"

namespace vuz {
namespace {

using engine::SceneObject;

TEST(CFixGridRectSnap, SnapsToWholeItemsLeftOfTheStart) {
  struct Case {
    float x, target;
  } cases[] = {{-250, -200}, {-301, -400}, {-300, -200},    {-99, 0},
               {-101, -200}, {0, 0},       {-1e30f, -1e30f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CFixGridRect::SnapTarget(c.x, 200), c.target) << c.x;
  EXPECT_FLOAT_EQ(CFixGridRect::SnapTarget(-250, 0), -250) << "no width, no snap";
}

class ListSnap : public testsupport::EngineTest {
 protected:
  ListSnap() {
    // Pivot on the left edge, so the content starts at local x 0, as the snap expects.
    view = ui.Box("view", nullptr, 40, 960, 1000);
    view->GetUiTransform()->SetPivot({0, 0.5f});
    scroll = view->AddComponent<engine::ScrollRect>();
    scroll->vertical = false;
    content = SceneObject::Create("content", true);
    content->GetTransform().SetParent(&view->GetTransform(), false);
    content->GetUiTransform()->SetPivot({0, 0.5f});
    content->GetUiTransform()->SetSizeDelta({3000, 1000});
    scroll->content = content->GetUiTransform();
    fix = view->AddComponent<CFixGridRect>();
    fix->content = content;
    fix->scorllRect = scroll;
    fix->itemWidth = 200;
  }
  float X() { return content->GetTransform().LocalPosition().x; }
  // A drag that ends with the content at `x`.
  void EndAt(float x) {
    scroll->inertia = false;
    engine::PointerEventData d;
    content->GetTransform().SetLocalPosition({x, 0, 0});
    fix->OnEndDrag(d);
  }

  testsupport::UiScene ui;
  SceneObject* view = nullptr;
  SceneObject* content = nullptr;
  engine::ScrollRect* scroll = nullptr;
  CFixGridRect* fix = nullptr;
};

TEST_F(ListSnap, TheEndOfADragOnTheListSnapsItAndAPulledListIsLeftAlone) {
  engine.RunFrame();
  // A real drag through the event system: both the scroll view and the snap hear its end.
  ui.Sample(540, 960, true);
  for (int i = 1; i <= 5; ++i) ui.Sample(540 - 50.f * i, 960, true);
  ui.Sample(290, 960, false);
  EXPECT_FLOAT_EQ(fix->currentPosX, -250);
  EXPECT_FLOAT_EQ(fix->formalPosX, -200);
  engine.RunSeconds(0.3);
  EXPECT_NEAR(X(), -200, 0.01f);
  EXPECT_EQ(scroll->Velocity(), engine::Vec2{}) << "the coast stopped";

  fix->formalPosX = 123;
  EndAt(30);  // pulled past the start
  EXPECT_FLOAT_EQ(fix->formalPosX, 123) << "no snap";
}

TEST_F(ListSnap, AMissingScrollViewIsReportedOnceAndNothingSnaps) {
  fix->scorllRect = nullptr;
  engine.RunFrame();
  EndAt(-250);
  EndAt(-250);
  EXPECT_EQ(log->Count("no scroll view or content"), 1);
  EXPECT_FLOAT_EQ(X(), -250);
}

TEST_F(ListSnap, AZeroItemWidthIsReportedAndNeverSnaps) {
  fix->itemWidth = 0;
  engine.RunFrame();
  EXPECT_TRUE(log->Contains("请设置Item的宽度", engine::LogLevel::Error));
  EndAt(-250);
  engine.RunSeconds(0.3);
  EXPECT_FLOAT_EQ(X(), -250);
}

}  // namespace
}  // namespace vuz

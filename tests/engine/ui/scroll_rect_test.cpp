// The scroll view under scripted drags: following, rubber band, spring back and coasting.
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace uitest {
namespace {

class ScrollRectTest : public UiTest {
 protected:
  ScrollRectTest() {
    // A 1000 wide viewport centred on the screen with a 3000 wide content, left aligned.
    view = Box("view", canvas, 540, 960, 1000);
    scroll = view->AddComponent<engine::ScrollRect>();
    scroll->vertical = false;
    auto* content = engine::SceneObject::Create("content", true);
    content->GetTransform().SetParent(&view->GetTransform(), false);
    auto* rt = content->GetUiTransform();
    // With the pivot on the left edge, the local x is the position of the content's left side. At
    // -500 it meets the left side of the 1000 wide viewport, the start of the scroll range.
    rt->SetPivot({0, 0.5f});
    rt->SetSizeDelta({3000, 1000});
    rt->SetLocalPosition({-500, 0, 0});
    scroll->content = rt;
  }
  float X() { return scroll->content->LocalPosition().x; }
  // Presses at the screen centre, moves in equal steps and releases on the last point.
  // DragBy(-300, 3) samples x at 440, 340 and 240, then lifts at 240.
  void DragBy(float dx, int steps) {
    Sample(540, 960, true);
    for (int i = 1; i <= steps; ++i) Sample(540 + dx * i / steps, 960, true);
    Sample(540 + dx, 960, false);
  }

  engine::SceneObject* view = nullptr;
  engine::ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, ADragMovesTheContentAndStopMovementEndsTheCoast) {
  // Without inertia the content stays where the drag leaves it, which allows an exact check.
  scroll->inertia = false;
  DragBy(-300, 3);
  EXPECT_NEAR(X(), -800, 0.5f);
  // The scroll range is 3000 - 1000 = 2000 units, and 300 of them have passed: 300 / 2000 = 0.15.
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.15f, 1e-3f);
  scroll->inertia = true;
  DragBy(-300, 3);
  EXPECT_LT(scroll->Velocity().x, -100) << "released while moving";
  engine.RunFrames(5);
  float coasted = X();
  // The second drag alone would end at -1100, so anything beyond comes from coasting after the
  // release.
  EXPECT_LT(coasted, -1100.5f);
  scroll->StopMovement();
  engine.RunFrames(5);
  EXPECT_FLOAT_EQ(X(), coasted);
}

TEST_F(ScrollRectTest, PulledPastTheStartItStretchesThenSpringsBack) {
  Sample(540, 960, true);
  Sample(640, 960, true);
  Sample(740, 960, true);
  EXPECT_GT(X(), -500) << "it follows";
  // Following the 200 px pull one to one would put the content at -300; the band must hold it
  // short of that.
  EXPECT_LT(X(), -300) << "at a rubber band";
  EXPECT_LT(scroll->HorizontalNormalizedPosition(), 0);
  Sample(740, 960, false);
  // Sixty frames, one second, give the spring time to settle.
  engine.RunFrames(60);
  EXPECT_NEAR(X(), -500, 0.5f);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0, 1e-3f);
}

TEST_F(ScrollRectTest, ANarrowContentHasNoFiniteNormalizedPosition) {
  // The content is now as wide as the viewport, so there is no range to divide the position by.
  scroll->content->SetSizeDelta({1000, 1000});
  EXPECT_FALSE(std::isfinite(scroll->HorizontalNormalizedPosition()));
}

}  // namespace
}  // namespace uitest

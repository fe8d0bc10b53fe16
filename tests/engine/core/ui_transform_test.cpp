#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class UiTransformTest : public testsupport::EngineTest {
 protected:
  // A 400 x 200 parent with its pivot in the middle, and a child inside it.
  UiTransformTest() {
    parent = SceneObject::Create("Panel", true)->GetUiTransform();
    parent->SetSizeDelta({400, 200});
    child = SceneObject::Create("Bar", true)->GetUiTransform();
    child->SetParent(parent, false);
  }
  UiTransform* parent;
  UiTransform* child;
};

TEST_F(UiTransformTest, RectFollowsAnchorsPivotAndSize) {
  struct Case {
    Vec2 anchorMin, anchorMax, pivot, size;
    Rect want;
  } cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {-50, -25, 100, 50}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {-190, -95, 380, 190}},  // stretched
      {{0, 0}, {1, 0}, {0, 1}, {0, 30}, {0, -30, 400, 30}},               // bottom strip
      {{0.25f, 0}, {0.75f, 1}, {1, 0}, {10, 0}, {-210, 0, 210, 200}},
  };
  for (auto& c : cases) {
    child->SetAnchorMin(c.anchorMin);
    child->SetAnchorMax(c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.size);
    EXPECT_EQ(child->GetRect(), c.want);
    EXPECT_FLOAT_EQ(child->Width(), c.want.width);
    EXPECT_FLOAT_EQ(child->Height(), c.want.height);
  }
}

TEST_F(UiTransformTest, SetSizeAlongAnAxisKeepsTheAnchors) {
  // The loading bar: anchored at the parent's left edge, stretched vertically.
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({0, 1});
  child->SetPivot({0, 0.5f});
  child->SetSizeDelta({10, -40});
  child->SetAnchoredPosition({5, 0});
  child->SetSizeWithCurrentAnchors(Axis::Horizontal, 411 * 0.5f);
  child->SetSizeWithCurrentAnchors(Axis::Vertical, 100);
  EXPECT_FLOAT_EQ(child->Width(), 205.5f);
  EXPECT_FLOAT_EQ(child->Height(), 100);
  EXPECT_EQ(child->SizeDelta(), Vec2(205.5f, -100));
  EXPECT_EQ(child->AnchorMin(), Vec2(0, 0));
  EXPECT_EQ(child->AnchorMax(), Vec2(0, 1));
  EXPECT_EQ(child->AnchoredPosition(), Vec2(5, 0));
}

TEST_F(UiTransformTest, AnchoredPositionIsMeasuredFromTheAnchorReference) {
  child->SetAnchorMin({1, 1});
  child->SetAnchorMax({1, 1});  // top right corner of the parent: (200, 100)
  child->SetAnchoredPosition({-30, -20});
  EXPECT_EQ(child->LocalPosition(), Vec3(170, 80, 0));
  parent->SetSizeDelta({600, 200});  // the corner moves, the local position stays
  EXPECT_EQ(child->AnchoredPosition(), Vec2(-130, -20));
  EXPECT_EQ(parent->GetRect(), Rect(-300, -100, 600, 200));  // a root has no parent rect
}

}  // namespace

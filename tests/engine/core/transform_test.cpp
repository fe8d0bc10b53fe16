/*
 * Checks that transforms combine placement along a chain of parents, turn Euler angles into
 * rotations and back, keep sibling order, find objects by path and keep the hierarchy legal. Many
 * tests build a tree with the Parent and Child helpers, set local or world values and read the
 * other kind within the tolerance of Near. Under Parent, a child's world position is its local one
 * doubled, turned 90 degrees and moved by (10, 0). Refused moves show in the error log, so those
 * tests read it as well.
 */
#include <gtest/gtest.h>

#include "engine/core/destruction.h"
#include "engine/core/scene.h"
#include "engine/core/scene_copier.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class TransformTest : public testsupport::EngineTest {
 protected:
  // A parent at (10, 0) turned 90 degrees about z and scaled by 2.
  Transform& Parent() {
    auto& t = SceneObject::Create("Parent")->GetTransform();
    t.SetLocalPosition({10, 0, 0});
    t.SetLocalEulerAngles({0, 0, 90});
    t.SetLocalScale({2, 2, 2});
    return t;
  }
  Transform& Child(Transform& parent, const char* name = "Child") {
    auto& t = SceneObject::Create(name)->GetTransform();
    // Keeping the local values leaves the new child with its local defaults, so it takes on the
    // parent's placement instead of staying at the world origin.
    t.SetParent(&parent, false);
    return t;
  }
};

void ExpectNear(Vec3 got, Vec3 want) {
  EXPECT_TRUE(Near(got, want)) << got.x << "," << got.y << "," << got.z << " want " << want.x << ","
                               << want.y << "," << want.z;
}

TEST_F(TransformTest, WorldValuesComposeParentPlacement) {
  Transform& child = Child(Parent());
  child.SetLocalPosition({1, 0, 0});
  ExpectNear(child.Position(), {10, 2, 0});  // turned onto +y and doubled
  ExpectNear(child.LossyScale(), {2, 2, 2});
  ExpectNear(child.EulerAngles(), {0, 0, 90});
  // (6, 0) lies 4 to the left of the parent; turned back by 90 degrees that is (0, 4), and halved
  // for the scale (0, 2).
  child.SetPosition({6, 0, 0});
  ExpectNear(child.LocalPosition(), {0, 2, 0});
  // World 45 less the parent's 90 is -45, read back as 315.
  child.SetEulerAngles({0, 0, 45});
  ExpectNear(child.LocalEulerAngles(), {0, 0, 315});
  ExpectNear(child.InverseTransformPoint(child.TransformPoint({3, 4, 5})), {3, 4, 5});

  // The one-walk reads give exactly what the separate ones give; a planar move keeps world z.
  child.SetLocalScale({1, 3, 1});
  Transform& grand = Child(child, "Grand");
  grand.SetLocalPosition({1, 2, 3});
  Vec3 p;
  Quat r;
  grand.GetPositionAndRotation(p, r);
  EXPECT_EQ(p, grand.Position());
  EXPECT_EQ(r, grand.Rotation());
  // World z is grand's local 3 times the child's 1 and the parent's 2, so 6 before and after the
  // move. The call returns the new world position, the same value that Position() then reads.
  Vec3 at = grand.SetPlanarPosition({7, 8});
  ExpectNear(at, {7, 8, p.z});
  EXPECT_EQ(at, grand.Position());
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacement) {
  Transform& parent = Parent();
  Transform& keepWorld = SceneObject::Create("W")->GetTransform();
  Transform& keepLocal = SceneObject::Create("L")->GetTransform();
  for (Transform* t : {&keepWorld, &keepLocal}) {
    t->SetLocalPosition({12, 4, 0});
    t->SetLocalEulerAngles({0, 0, 30});
  }
  keepWorld.SetParent(&parent);
  keepLocal.SetParent(&parent, false);
  ExpectNear(keepWorld.Position(), {12, 4, 0});
  ExpectNear(keepWorld.EulerAngles(), {0, 0, 30});
  ExpectNear(keepWorld.LossyScale(), {1, 1, 1});
  ExpectNear(keepLocal.LocalPosition(), {12, 4, 0});
  // (12, 4) doubled is (24, 8), turned 90 degrees (-8, 24), and moved by 10 along x (2, 24).
  ExpectNear(keepLocal.Position(), {2, 24, 0});

  keepWorld.SetParent(nullptr);
  ExpectNear(keepWorld.LocalPosition(), {12, 4, 0});
  EXPECT_EQ(Engine::Current().GetScene().Roots().back().get(), &keepWorld.GetGameObject());
}

TEST_F(TransformTest, UpAxisReadsAndTurnsTheObject) {
  Transform& child = Child(Parent());
  struct Case {
    Vec3 up;
    float zAngle;
  } cases[] = {
      {{0, 1, 0}, 0}, {{-1, 0, 0}, 90}, {{0, -1, 0}, 180}, {{1, 1, 0}, 315}, {{0, -5, 0}, 180}};
  for (auto& c : cases) {
    // Up is given in world space: the parent is already turned by 90, and the child's local turn
    // makes up the difference. (1, 1) leans 45 degrees clockwise from +y, hence 315; (0, -5) shows
    // that the length does not matter.
    child.SetUp(c.up);
    ExpectNear(child.Up(), c.up.Normalized());
    ExpectNear(child.EulerAngles(), {0, 0, c.zAngle});
  }
}

// Left-handed, y up, z forward: +90 about x turns up to forward, about y forward to right,
// about z right to up; Euler(x, y, z) turns about z first, then x, then y.
TEST_F(TransformTest, EulerAnglesFollowTheEngineConvention) {
  const Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  // Rows with two angles pin the order. For {90, 90, 0}, x first takes up to forward and y then
  // takes forward to right; with y first, up would stay up and x would end at forward.
  struct Case {
    Vec3 euler, in, out;
  } cases[] = {
      {{90, 0, 0}, up, forward},     {{90, 0, 0}, forward, {0, -1, 0}},
      {{0, 90, 0}, forward, right},  {{0, 90, 0}, right, {0, 0, -1}},
      {{0, 0, 90}, right, up},       {{0, 0, 90}, up, {-1, 0, 0}},
      {{90, 90, 0}, up, right},      {{0, 90, 90}, right, up},
      {{90, 0, 90}, right, forward}, {{-90, 0, 0}, up, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(Quat::Euler(c.euler) * c.in, c.out);
  }
  // Read back from turns made without Euler().
  ExpectNear(Quat::AngleAxis(20, right).EulerAngles(), {20, 0, 0});
  ExpectNear(Quat::AngleAxis(-20, right).EulerAngles(), {340, 0, 0});
  ExpectNear(Quat::AngleAxis(30, up).EulerAngles(), {0, 30, 0});
  ExpectNear(Quat::AngleAxis(-45, forward).EulerAngles(), {0, 0, 315});
  // A product applies its rightmost factor first, so this turns about z, x and y in the order of
  // Euler and must read back as the same three angles.
  ExpectNear((Quat::AngleAxis(30, up) * Quat::AngleAxis(20, right) * Quat::AngleAxis(10, forward))
                 .EulerAngles(),
             {20, 30, 10});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {45, 0, 0}, {0, 270, 0}, {300, 100, 200}, {89, 10, 0}};
  for (Vec3 e : cases) {
    Quat q = Quat::Euler(e);
    // Different angles can describe the same turn, so the rotations are compared by what they do
    // to a vector that lies along no axis.
    Quat back = Quat::Euler(q.EulerAngles());
    Vec3 v{0.3f, 0.5f, 0.7f};
    ExpectNear(back * v, q * v);
  }
  ExpectNear(Quat::Euler({10, 20, 30}).EulerAngles(), {10, 20, 30});
}

TEST_F(TransformTest, SiblingOrderAndMakeLast) {
  Transform& parent = Parent();
  Transform& a = Child(parent, "a");
  Transform& b = Child(parent, "b");
  Transform& c = Child(parent, "c");
  auto order = [&] {
    std::string s;
    for (int i = 0; i < parent.ChildCount(); ++i) s += parent.GetChild(i)->GetGameObject().Name();
    return s;
  };
  EXPECT_EQ(order(), "abc");
  a.SetAsLastSibling();
  EXPECT_EQ(order(), "bca");
  a.SetSiblingIndex(1);
  EXPECT_EQ(order(), "bac");
  c.SetAsFirstSibling();
  EXPECT_EQ(order(), "cba");
  // An index past the end counts as the last place, so b lands at 2.
  b.SetSiblingIndex(99);
  EXPECT_EQ(order(), "cab");
  EXPECT_EQ(b.GetSiblingIndex(), 2);
  EXPECT_EQ(parent.GetChild(3), nullptr);
  EXPECT_EQ(parent.GetChild(-1), nullptr);
}

TEST_F(TransformTest, FindsByPathBelowAnObject) {
  Transform& root = SceneObject::Create("Root")->GetTransform();
  Transform& a = Child(root, "A");
  Transform& b = Child(a, "B");
  // A second B directly under Root, after A: looking up "B" must give this one and not A/B, so a
  // name is matched against direct children.
  Child(root, "B");
  EXPECT_EQ(root.Find("A/B"), &b);
  EXPECT_EQ(root.Find("A"), &a);
  EXPECT_EQ(root.Find("B")->Parent(), &root);
  EXPECT_EQ(root.Find("A/C"), nullptr);
  EXPECT_EQ(root.Find("B/B"), nullptr);
  b.GetGameObject().SetActive(false);
  EXPECT_EQ(root.Find("A/B"), &b);  // inactive objects are still found below an object
  EXPECT_EQ(SceneObject::Find("Root/A/B"), nullptr);
  EXPECT_EQ(SceneObject::Find("Root/A"), &a.GetGameObject());
}

TEST_F(TransformTest, RefusesCyclesAndKeepsActivityInStep) {
  Transform& root = SceneObject::Create("Root")->GetTransform();
  Transform& child = Child(root);
  root.SetParent(&child);
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_TRUE(log->Contains("own descendant", LogLevel::Error));

  root.GetGameObject().SetActive(false);
  EXPECT_FALSE(child.GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(child.GetGameObject().ActiveSelf());
  // The child was off through its parent alone, so leaving that parent brings it back without a
  // SetActive.
  child.SetParent(nullptr);
  EXPECT_TRUE(child.GetGameObject().ActiveInHierarchy());

  // Moving into a template takes the object out of the scene.
  auto tmpl = SceneObject::CreateDetached("Template");
  child.SetParent(&tmpl->GetTransform());
  EXPECT_FALSE(child.GetGameObject().InScene());
  EXPECT_FALSE(child.GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(SceneObject::Find("Child"), nullptr);
}

// A script may chain objects as deep as it likes: past the limit a parent is refused (a
// 20,000-deep chain overflowed the stack in the first recursive walk), and a copy that would
// go too deep goes to the root. A chain at the limit still wakes, sleeps, copies and goes.
TEST_F(TransformTest, HierarchiesStopAtTheDepthLimit) {
  SceneObject* root = SceneObject::Create("Top");
  SceneObject* last = root;
  for (int i = 0; i < SceneObject::kMaxDepth; ++i) {
    SceneObject* next = SceneObject::Create("Link");
    next->GetTransform().SetParent(&last->GetTransform());
    last = next;
  }
  // Depth counts links from the root: Top is at 0, so the chain holds kMaxDepth + 1 objects.
  EXPECT_EQ(last->Depth(), SceneObject::kMaxDepth);
  EXPECT_EQ(root->Height(), SceneObject::kMaxDepth);
  EXPECT_FALSE(log->Contains("deeper than", LogLevel::Error));

  SceneObject* extra = SceneObject::Create("Extra");
  extra->GetTransform().SetParent(&last->GetTransform());
  EXPECT_EQ(extra->Parent(), nullptr);
  EXPECT_TRUE(
      log->Contains("cannot make Extra a child of Link: the hierarchy would be deeper "
                    "than 1000 levels",
                    LogLevel::Error));
  // A whole subtree counts: two levels under the 999th link is one too many.
  SceneObject* pair = SceneObject::Create("Pair");
  Child(pair->GetTransform());
  // The new parent is at depth 999: Pair alone would fit at 1000, but its child would be at 1001.
  pair->GetTransform().SetParent(last->GetTransform().Parent());
  EXPECT_EQ(pair->Parent(), nullptr);

  // Top's subtree is 1000 levels high, so under the last link its copy would reach depth 2001.
  // Unlike SetParent, which leaves the object where it was, this still yields a copy, with no
  // parent.
  SceneObject* copy = SceneCopier::Instantiate(*root, &last->GetTransform(), false);
  EXPECT_EQ(copy->Parent(), nullptr);
  EXPECT_TRUE(log->Contains("goes to the root", LogLevel::Error));
  root->SetActive(false);
  EXPECT_FALSE(last->ActiveInHierarchy());
  root->SetActive(true);
  // Destroyed at once rather than at the end of a frame, so that the search below already sees the
  // result; a link left in the scene from either chain would be found.
  DestroyImmediate(copy);
  DestroyImmediate(root);
  EXPECT_EQ(SceneObject::Find("Link"), nullptr);
}

}  // namespace

// Lookups and copies that the play field relies on, and turning to a zero direction.
#include <gtest/gtest.h>

#include "engine/core/layer_names.h"
#include "engine/core/scene_copier.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace {

using engine::Image;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

class SceneHelpersTest : public testsupport::EngineTest {
 protected:
  // Passing false to SetParent keeps the local placement instead of the world one, so a new child
  // starts exactly at its parent.
  static SceneObject* ChildOf(SceneObject* parent, const std::string& name) {
    SceneObject* c = SceneObject::Create(name);
    c->GetTransform().SetParent(&parent->GetTransform(), false);
    return c;
  }
};

TEST_F(SceneHelpersTest, DirectChildByExactNameKeepsSlashes) {
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* a = ChildOf(root, "A");
  ChildOf(a, "B");
  // The name itself contains a slash. Read as a path, "A/B" would lead to the B under A, so
  // getting this object back proves that the whole name is compared.
  SceneObject* slash = ChildOf(root, "A/B");
  EXPECT_EQ(root->FindDirectChild("A/B"), slash);
  EXPECT_EQ(root->FindDirectChild("B"), nullptr);  // grandchildren are not direct children
  EXPECT_EQ(root->FindDirectChild("A"), a);
}

TEST_F(SceneHelpersTest, ComponentsInActiveDescendantsAndInParent) {
  SceneObject* root = SceneObject::Create("Root");
  root->AddComponent<Image>();
  SceneObject* on = ChildOf(root, "On");
  auto* onImage = on->AddComponent<Image>();
  SceneObject* off = ChildOf(root, "Off");
  off->AddComponent<Image>();
  // UnderOff is active by its own flag, but becomes inactive in the hierarchy once Off is switched
  // off.
  ChildOf(off, "UnderOff")->AddComponent<Image>();
  off->SetActive(false);
  // The search starts at the object itself: root's own Image and the one on On make 2. Passing
  // true adds those on Off and UnderOff, which makes 4.
  EXPECT_EQ(root->GetComponentsInChildren<Image>().size(), 2u);
  EXPECT_EQ(root->GetComponentsInChildren<Image>(true).size(), 4u);
  SceneObject* leaf = ChildOf(on, "Leaf");
  // Leaf has no Image of its own, so the search climbs. On is nearer than root, so its Image wins
  // although root has one too.
  EXPECT_EQ(leaf->GetComponentInParent<Image>(), onImage);
  EXPECT_EQ(leaf->GetComponentInParent<engine::Text>(), nullptr);
}

TEST_F(SceneHelpersTest, CopyAtAWorldPlacementUnderAParent) {
  SceneObject* parent = SceneObject::Create("Parent");
  parent->GetTransform().SetPosition({100, 50, 0});
  parent->GetTransform().SetLocalScale({2, 2, 1});
  SceneObject* original = SceneObject::Create("Bullet1");
  original->GetTransform().SetPosition({7, 7, 7});
  SceneObject* copy =
      engine::SceneCopier::Instantiate(*original, {10, 20, 0}, Quat{}, &parent->GetTransform());
  EXPECT_EQ(copy->Parent(), parent);
  EXPECT_TRUE(engine::Near(copy->GetTransform().Position(), {10, 20, 0}));
  // The world placement is turned into the parent's space: (10 - 100) / 2 = -45 and (20 - 50) / 2
  // = -15.
  EXPECT_TRUE(engine::Near(copy->GetTransform().LocalPosition(), {-45, -15, 0}));
  EXPECT_TRUE(copy->ActiveInHierarchy());
}

TEST_F(SceneHelpersTest, SettingUpToAZeroVectorKeepsTheRotation) {
  SceneObject* go = SceneObject::Create("Turret");
  SceneObject* child = ChildOf(go, "Muzzle");
  child->GetTransform().SetLocalPosition({0, 10, 0});
  go->GetTransform().SetUp({1, 0, 0});
  Quat before = go->GetTransform().Rotation();
  // The second vector is not exactly zero but too short to give a direction, so it has to be
  // treated like the first.
  for (Vec3 v : {Vec3{}, Vec3{1e-8f, 0, 0}}) {
    go->GetTransform().SetUp(v);
    Quat q = go->GetTransform().Rotation();
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5);
    // Up was turned to +x, so the muzzle at local (0, 10, 0) stays at world (10, 0, 0). A rotation
    // that lost its unit length would move it.
    EXPECT_TRUE(engine::Near(child->GetTransform().Position(), {10, 0, 0}, 1e-3f));
    EXPECT_EQ(q.w, before.w);
  }
  Quat none = Quat::FromToRotation(Vec3::Up(), Vec3{});
  EXPECT_EQ(none.w, 1);  // never a scaled quaternion
}

TEST(LayerNamesTest, DefaultIsZeroAndUnknownIsMinusOne) {
  EXPECT_EQ(engine::LayerNames::NameToLayer("Default"), 0);
  EXPECT_EQ(engine::LayerNames::NameToLayer("UI"), 5);
  // Names are matched with their case, so "default" is unknown although "Default" exists.
  EXPECT_EQ(engine::LayerNames::NameToLayer("default"), -1);
}

TEST(Vec3LerpTest, ClampsItsParameter) {
  Vec3 a{0, 0, 0}, b{10, -10, 2};
  EXPECT_EQ(Vec3::Lerp(a, b, 0.5f), Vec3(5, -5, 1));
  // A parameter of 3 counts as 1 and gives b itself, and -1 counts as 0 and gives a, so the result
  // stays between the two ends.
  EXPECT_EQ(Vec3::Lerp(a, b, 3), b);
  EXPECT_EQ(Vec3::Lerp(a, b, -1), a);
}

}  // namespace

/*
 * Builds a detached template from scene text and checks what copying it does to fields,
 * references, placement and waking. The fixture parses one root with an inactive child, whose
 * probes refer to each other, and each test copies that root. Instantiate puts the copy into the
 * scene at once, while CopyDetached and Place split this into two steps. Waking is observed
 * through a shared trace that TakeTrace returns and empties, so it must be taken just before the
 * step under test.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_copier.h"
#include "engine/core/scene_file.h"
#include "engine/core/transform.h"
#include "probe.h"
#include "support/engine_fixture.h"

using namespace engine;
using coretest::TakeTrace;

namespace {

class TemplateCopyTest : public testsupport::EngineTest {
 protected:
  TemplateCopyTest() {
    auto roots = SceneFile::Parse(R"({"name": "Enemy", "tag": "Enemy", "layer": 3,
      "transform": {"position": [5, 0, 0]},
      "components": [{"class": "CoreProbe", "fields": {
         "label": "enemy", "number": 9, "list": [4, 5],
         "target": {"ref": "Enemy/Label"},
         "peer": {"ref": "Enemy/Label", "component": "CoreProbe"},
         "place": {"ref": "Enemy"}}}],
      "children": [{"name": "Label", "active": false,
                    "components": [{"class": "CoreProbe", "fields": {"label": "label"}},
                                   {"class": "CoreQuiet", "enabled": false}]}]})",
                                  "enemy.json");
    // The text holds a single root, and the fixture takes over its ownership. The template stays
    // outside the scene and so never wakes by itself.
    tmpl = std::move(roots[0]);
    outside = SceneObject::Create("Outside");
    tmpl->GetComponent<CoreProbe>()->on = nullptr;
    // Throws away what the setup may have traced, so that a test sees just its own events.
    TakeTrace();
  }
  std::unique_ptr<SceneObject> tmpl;
  SceneObject* outside;
};

TEST_F(TemplateCopyTest, CopiesObjectsComponentsAndFieldsWithReferencesIntoTheCopy) {
  auto* copy = Instantiate(*tmpl);
  EXPECT_EQ(TakeTrace(), "enemy.Awake enemy.OnEnable");  // the inactive label stays asleep
  EXPECT_EQ(copy->Name(), "Enemy(Clone)");
  EXPECT_EQ(copy->Tag(), "Enemy");
  EXPECT_EQ(copy->Layer(), 3);
  EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(5, 0, 0));
  SceneObject* label = copy->FindChild("Label");
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->ActiveSelf());
  EXPECT_FALSE(label->GetComponent<CoreQuiet>()->Enabled());

  auto* p = copy->GetComponent<CoreProbe>();
  EXPECT_EQ(p->number, 9);
  EXPECT_EQ(p->list, (std::vector<int>{4, 5}));
  // The reference was to the template's Label. In the copy it must lead to the copy's own Label,
  // or changing one enemy would reach into another.
  EXPECT_EQ(p->target.Get(), label);
  EXPECT_EQ(p->peer.Get(), label->GetComponent<CoreProbe>());
  // The reference names just the object, and the field resolves to that object's Transform.
  EXPECT_EQ(p->place.Get(), &copy->GetTransform());
  // The template itself is untouched and never woke.
  auto* original = tmpl->GetComponent<CoreProbe>();
  EXPECT_EQ(original->target.Get(), tmpl->FindChild("Label"));
  EXPECT_FALSE(original->Awoken());
}

TEST_F(TemplateCopyTest, ReferencesOutsideTheOriginalKeepTheirTarget) {
  // This target is not part of the copied tree, so it has no counterpart in the copy and the
  // reference is kept as it is.
  tmpl->GetComponent<CoreProbe>()->target = outside;
  auto* copy = Instantiate(*tmpl);
  EXPECT_EQ(copy->GetComponent<CoreProbe>()->target.Get(), outside);
  // Copying a copy that lives in the scene works the same way.
  auto* second = Instantiate(*copy);
  EXPECT_EQ(second->GetComponent<CoreProbe>()->peer.Get(),
            second->FindChild("Label")->GetComponent<CoreProbe>());
}

TEST_F(TemplateCopyTest, PlacesTheCopyUnderAParentByLocalOrWorldPlacement) {
  Transform& parent = outside->GetTransform();
  parent.SetLocalPosition({100, 0, 0});
  auto* local = Instantiate(*tmpl, &parent);
  EXPECT_EQ(local->GetTransform().Parent(), &parent);
  // By default the template's position counts as local to the parent: 100 + 5 = 105.
  EXPECT_EQ(local->GetTransform().Position(), Vec3(105, 0, 0));
  auto* world = Instantiate(*tmpl, &parent, true);
  // With true the template's position is kept as the world position, so the local one becomes 5 -
  // 100 = -95.
  EXPECT_EQ(world->GetTransform().Position(), Vec3(5, 0, 0));
  EXPECT_EQ(world->GetTransform().LocalPosition(), Vec3(-95, 0, 0));

  outside->SetActive(false);
  TakeTrace();
  auto* asleep = Instantiate(*tmpl, &parent);
  // Under an inactive parent the copy is not active in the hierarchy, so neither Awake nor
  // OnEnable runs.
  EXPECT_EQ(TakeTrace(), "");
  EXPECT_FALSE(asleep->GetComponent<CoreProbe>()->Awoken());
}

TEST_F(TemplateCopyTest, DetachedCopiesStayAsleep) {
  auto copy = SceneCopier::CopyDetached(*tmpl);
  // A detached copy keeps the plain name, without the "(Clone)" that Instantiate adds.
  EXPECT_EQ(copy->Name(), "Enemy");
  EXPECT_EQ(copy->GetComponent<CoreProbe>()->target.Get(), copy->FindChild("Label"));
  EXPECT_EQ(TakeTrace(), "");
  // Place takes over ownership and brings the copy into the scene, and this is the moment when it
  // wakes.
  auto* placed = SceneCopier::Place(std::move(copy), nullptr);
  EXPECT_EQ(TakeTrace(), "enemy.Awake enemy.OnEnable");
  EXPECT_TRUE(placed->InScene());
}

}  // namespace

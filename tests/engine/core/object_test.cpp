#include "engine/core/object.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/weak_ref.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

using ObjectTest = testsupport::EngineTest;

// A destroyed object's slot goes to the next object made; references to the old one must not
// reach the newcomer.
TEST_F(ObjectTest, AReferenceToADestroyedObjectStaysAbsentWhenItsSlotIsReused) {
  auto first = SceneObject::CreateDetached("First");
  const ObjectId oldId = first->Id();
  WeakRef<SceneObject> old(first.get());
  WeakRef<Object> oldAsObject(first.get());
  first.reset();
  EXPECT_EQ(old.Get(), nullptr);

  auto second = SceneObject::CreateDetached("Second");
  ASSERT_EQ(second->Id().slot, oldId.slot) << "the freed slot was not reused";
  EXPECT_NE(second->Id().generation, oldId.generation);
  EXPECT_EQ(Object::Resolve(oldId), nullptr);
  EXPECT_EQ(old.Get(), nullptr);
  EXPECT_FALSE(oldAsObject);
  EXPECT_FALSE(old == second.get());
  WeakRef<SceneObject> fresh(second.get());
  EXPECT_EQ(fresh.Get(), second.get());
  EXPECT_FALSE(fresh == old);
}

}  // namespace

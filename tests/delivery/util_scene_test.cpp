// Scene-tree lookups, clearing children and the memory clean-up steps.
#include <gtest/gtest.h>

#include "delivery/util.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "support/engine_fixture.h"

namespace vuz {
namespace {

// Checks Util's lookups in a small scene tree, its removal of children and its list of memory
// clean-up steps. The objects live in the engine that the base fixture provides, and destruction
// takes effect only when a test runs a frame. Clean-up steps are registered with Util itself, so
// the test that adds them also removes them.
class UtilSceneTest : public testsupport::EngineTest {
 protected:
  engine::SceneObject* Make(const char* name, engine::SceneObject* parent) {
    engine::SceneObject* go = engine::SceneObject::Create(name);
    go->GetTransform().SetParent(&parent->GetTransform());
    return go;
  }
};

TEST_F(UtilSceneTest, ChildAndPeerFindByPath) {
  engine::SceneObject* root = engine::SceneObject::Create("Root");
  engine::SceneObject* a = Make("A", root);
  engine::SceneObject* b = Make("B", a);
  engine::SceneObject* c = Make("C", root);
  EXPECT_EQ(Util::Child(root, "A/B"), b);
  EXPECT_EQ(Util::Child(&root->GetTransform(), "C"), c);
  // The path starts at the direct children and does not search deeper, so B, which lies under A,
  // is not found by its bare name.
  EXPECT_EQ(Util::Child(root, "B"), nullptr);
  EXPECT_EQ(Util::Peer(a, "C"), c);
  // Peer looks among the children of the parent, so an object can find itself.
  EXPECT_EQ(Util::Peer(&b->GetTransform(), "B"), b);
  EXPECT_EQ(Util::Peer(root, "A"), nullptr);  // a root has no parent
  EXPECT_EQ(Util::Child(static_cast<engine::SceneObject*>(nullptr), "A"), nullptr);
}

TEST_F(UtilSceneTest, ClearChildDestroysEveryChildAtTheEndOfTheFrame) {
  engine::SceneObject* root = engine::SceneObject::Create("Root");
  // The inner Make hangs a child on the root and the outer one hangs a grandchild on that, so the
  // root ends with three children.
  for (const char* n : {"1", "2", "3"}) Make(n, Make(n, root));
  Util::ClearChild(&root->GetTransform());
  // Still 3 here: code that counts children right after clearing sees the old number until the
  // frame ends.
  EXPECT_EQ(root->GetTransform().ChildCount(), 3);
  engine.RunFrame();
  EXPECT_EQ(root->GetTransform().ChildCount(), 0);
  Util::ClearChild(nullptr);
}

TEST_F(UtilSceneTest, ClearMemoryRunsItsStepsInOrder) {
  std::string ran;
  int a = Util::AddClearMemoryStep([&] { ran += "a"; });
  int b = Util::AddClearMemoryStep([&] { ran += "b"; });
  Util::ClearMemory();
  Util::RemoveClearMemoryStep(a);
  Util::ClearMemory();
  Util::RemoveClearMemoryStep(b);
  Util::ClearMemory();
  // The first run gives "ab", the second only "b", and the third nothing.
  EXPECT_EQ(ran, "abb");
}

}  // namespace
}  // namespace vuz

// The state hash notices a change of one unit in anything it covers, and only such changes.
#include "engine/replay/state_hash.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "support/engine_fixture.h"

namespace {

using engine::SceneObject;
using engine::StateHash;

// Sets up a small scene with something of each covered kind: a parent and child transform, a
// moving body and one script value. The tests take its hash without running a frame, so only their
// own calls change the state.
class StateHashTest : public testsupport::EngineTest {
 protected:
  StateHashTest() {
    engine::PhysicsWorld2D::Current().SetGravity({0, 0});
    root = SceneObject::Create("root");
    child = SceneObject::Create("child");
    // The root stands at the origin, so the position set next is the same in world and local
    // terms.
    child->GetTransform().SetParent(&root->GetTransform());
    child->GetTransform().SetPosition({10, 20, 0});
    body = child->AddComponent<engine::Rigidbody2D>();
    body->SetVelocity({3, 4});
    StateHash::Add("score", "10");
  }
  SceneObject* root;
  SceneObject* child;
  engine::Rigidbody2D* body;
};

TEST_F(StateHashTest, AOneUnitChangeOfAnyCoveredValueChangesTheHashAndUndoingItRestoresIt) {
  // One step away from the fixture's state and the step back. The undo must restore the exact
  // starting value, because all cases are compared with the same hash.
  struct Case {
    const char* what;
    std::function<void()> change, undo;
  };
  auto& t = child->GetTransform();
  const Case cases[] = {
      {"a child's x",
       [&] {
         t.SetPosition({11, 20, 0});
       },
       [&] {
         t.SetPosition({10, 20, 0});
       }},
      {"a root's y",
       [&] {
         root->GetTransform().SetPosition({0, 1, 0});
       },
       [&] {
         root->GetTransform().SetPosition({0, 0, 0});
       }},
      {"a rotation",
       [&] {
         t.SetEulerAngles({0, 0, 1});
       },
       [&] {
         t.SetEulerAngles({0, 0, 0});
       }},
      {"a scale",
       [&] {
         t.SetLocalScale({2, 1, 1});
       },
       [&] {
         t.SetLocalScale({1, 1, 1});
       }},
      {"a velocity",
       [&] {
         body->SetVelocity({3, 5});
       },
       [&] {
         body->SetVelocity({3, 4});
       }},
      {"an angular velocity", [&] { body->SetAngularVelocity(1); },
       [&] { body->SetAngularVelocity(0); }},
      {"a script value", [] { StateHash::Add("score", "11"); },
       [] { StateHash::Add("score", "10"); }},
      {"a new script value", [] { StateHash::Add("lives", "3"); },
       [] { StateHash::Remove("lives"); }},
      {"an object made inactive", [&] { child->SetActive(false); },
       [&] { child->SetActive(true); }},
  };
  const uint64_t before = StateHash::Of(engine);
  // Taking the hash twice shows that computing it does not itself disturb the state.
  EXPECT_EQ(StateHash::Of(engine), before);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_NE(StateHash::Of(engine), before);
    c.undo();
    // This also guards the next case, which would otherwise start from a state already changed and
    // pass for the wrong reason.
    EXPECT_EQ(StateHash::Of(engine), before);
  }
}

TEST_F(StateHashTest, ScriptValuesAreBoundedInNumber) {
  // Counts from 1 because the fixture has already added "score": kMaxValues - 1 further names fill
  // the table exactly, and the next new name is refused.
  for (size_t i = 1; i < StateHash::kMaxValues; ++i)
    ASSERT_TRUE(StateHash::Add("v" + std::to_string(i), "1"));
  EXPECT_FALSE(StateHash::Add("one too many", "1"));
  EXPECT_TRUE(StateHash::Add("score", "12"));  // a known name still changes
}

}  // namespace

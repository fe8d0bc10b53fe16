#include <gtest/gtest.h>

#include "engine/core/destruction.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"
#include "probe.h"
#include "support/engine_fixture.h"

using namespace engine;
using coretest::TakeTrace;

namespace {

class DestructionTest : public testsupport::EngineTest {
 protected:
  DestructionTest() { TakeTrace(); }
  // A root with two children, each with a probe labelled by the object's name.
  SceneObject* Tree(const char* name = "root") {
    auto* root = SceneObject::Create(name);
    root->AddComponent<CoreProbe>()->label = name;
    for (const char* ch : {"c1", "c2"}) {
      auto* c = SceneObject::Create(ch);
      c->AddComponent<CoreProbe>()->label = ch;
      c->GetTransform().SetParent(&root->GetTransform());
    }
    TakeTrace();
    return root;
  }
};

Routine Forever(int& ticks) {
  for (;;) {
    co_await NextFrame();
    ++ticks;
  }
}

TEST_F(DestructionTest, DestroyWaitsForTheEndOfTheFrame) {
  SceneObject* root = Tree();
  WeakRef<SceneObject> ref = root;
  WeakRef<SceneObject> child = root->FindChild("c1");
  int ticks = 0;
  root->GetComponent<CoreProbe>()->StartRoutine(Forever(ticks));
  root->GetComponent<CoreProbe>()->on = [&](CoreProbe& self, std::string_view cb) {
    if (cb == "Update") {
      Destroy(&self.GetGameObject());
      Destroy(&self.GetGameObject());  // twice is harmless
    }
    if (cb == "LateUpdate") {
      EXPECT_TRUE(ref);  // still usable
    }
  };
  engine.RunFrame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(child);
  EXPECT_EQ(ticks, 1);
  std::string trace = TakeTrace();
  EXPECT_NE(trace.find("root.OnDisable c1.OnDisable c2.OnDisable root.OnDestroy c1.OnDestroy "
                       "c2.OnDestroy"),
            std::string::npos)
      << trace;
  engine.RunFrames(2);
  EXPECT_EQ(ticks, 1);  // the routine ended with its component
  EXPECT_EQ(engine.Routines().Count(), 0u);
  EXPECT_TRUE(engine.GetScene().Roots().empty());
}

TEST_F(DestructionTest, DestroyImmediateOfAComponentLeavesTheRest) {
  SceneObject* root = Tree();
  auto* quiet = root->AddComponent<CoreQuiet>();
  DestroyImmediate(root->GetComponent<CoreProbe>());
  EXPECT_EQ(TakeTrace(), "root.OnDisable root.OnDestroy");
  EXPECT_EQ(root->GetComponent<CoreProbe>(), nullptr);
  EXPECT_EQ(root->GetComponent<CoreQuiet>(), quiet);
  DestroyImmediate(&root->GetTransform());
  EXPECT_TRUE(log->Contains("a transform cannot be destroyed", LogLevel::Error));
  auto detached = SceneObject::CreateDetached("T");
  DestroyImmediate(detached.get());
  EXPECT_TRUE(log->Contains("a detached root cannot be destroyed", LogLevel::Error));
  EXPECT_EQ(detached->Name(), "T");
}

TEST_F(DestructionTest, CallbacksDuringADestructionCannotBreakIt) {
  SceneObject* root = Tree();
  SceneObject* c2 = root->FindChild("c2");
  // While the tree goes, one callback destroys a part of it and another re-activates it.
  root->GetComponent<CoreProbe>()->on = [c2](CoreProbe& self, std::string_view cb) {
    if (cb == "OnDisable") {
      DestroyImmediate(c2);
      self.GetGameObject().SetActive(true);
      self.SetEnabled(true);
    }
  };
  root->FindChild("c1")->GetComponent<CoreProbe>()->on = [](CoreProbe& self, std::string_view cb) {
    if (cb == "OnDestroy") self.GetGameObject().AddComponent<CoreProbe>()->label = "late";
  };
  DestroyImmediate(root);
  EXPECT_EQ(TakeTrace(),
            "root.OnDisable c1.OnDisable c2.OnDisable root.OnDestroy c1.OnDestroy c2.OnDestroy");
  EXPECT_TRUE(engine.GetScene().Roots().empty());
}

TEST_F(DestructionTest, UnloadSurvivesDestroyCallbacksTakingOtherRootsDown) {
  SceneObject* a = Tree("a");
  SceneObject* b = Tree("b");
  a->GetComponent<CoreProbe>()->on = [b](CoreProbe&, std::string_view cb) {
    if (cb == "OnDestroy") DestroyImmediate(b);
  };
  SceneObject* kept = Tree("kept");
  kept->DontDestroyOnLoad();
  engine.GetScene().Unload();
  ASSERT_EQ(engine.GetScene().Roots().size(), 1u);
  EXPECT_EQ(engine.GetScene().Roots()[0].get(), kept);
}

TEST_F(DestructionTest, LookupsSeeOnlyLiveActiveObjects) {
  SceneObject* root = Tree();
  root->SetTag("Enemy");
  root->FindChild("c1")->SetTag("Enemy");
  root->FindChild("c2")->SetTag("Enemy");
  root->FindChild("c2")->SetActive(false);
  EXPECT_EQ(SceneObject::FindGameObjectsWithTag("Enemy").size(), 2u);
  EXPECT_EQ(SceneObject::Find("c1"), root->FindChild("c1"));
  EXPECT_EQ(SceneObject::Find("c2"), nullptr);
  DestroyImmediate(root->FindChild("c1"));
  EXPECT_EQ(SceneObject::Find("c1"), nullptr);
  EXPECT_EQ(SceneObject::FindGameObjectsWithTag("Enemy").size(), 1u);
}

}  // namespace

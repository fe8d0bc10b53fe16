/*
 * Checks when destroyed objects and components go, in which order their callbacks run, and what
 * happens when those callbacks destroy or change more objects. Destroy puts the end off until the
 * frame is over, while DestroyImmediate acts before it returns. Probes write their callbacks into
 * a shared trace, and their action hook lets a test misbehave from inside one. Tests empty the
 * trace after setup, so that the expected strings hold just the destruction.
 */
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
  // The trace is static, so entries left by an earlier test are dropped here.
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
    // Probes wake inside AddComponent, before their label is set, so setup leaves entries such as
    // "p.Awake" that would spoil the expected strings.
    TakeTrace();
    return root;
  }
};

// Counts the frames in which it was resumed. It holds a reference, so the counter must outlive the
// routine.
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
      // The request comes during Update, yet the routine, which resumes later in the same frame,
      // still ticks once, and LateUpdate still finds the object.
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
  // The whole tree is disabled, parent first, before the first OnDestroy, so no part is destroyed
  // while another is still enabled.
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
  // The unique_ptr owns a detached root, so DestroyImmediate must refuse it and leave it readable.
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
      // c2 is already going down with the tree. Neither this nested call nor the re-activation may
      // add a callback: c2.OnDisable stays in its place and appears once.
      DestroyImmediate(c2);
      self.GetGameObject().SetActive(true);
      self.SetEnabled(true);
    }
  };
  root->FindChild("c1")->GetComponent<CoreProbe>()->on = [](CoreProbe& self, std::string_view cb) {
    // A component added this late must not wake, or the trace would hold a "p.Awake".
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
    // Takes away the root that follows while Unload is still working through the roots.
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
  // An inactive object is hidden from both lookups, so the tag finds root and c1 but not c2.
  root->FindChild("c2")->SetActive(false);
  EXPECT_EQ(SceneObject::FindGameObjectsWithTag("Enemy").size(), 2u);
  EXPECT_EQ(SceneObject::Find("c1"), root->FindChild("c1"));
  EXPECT_EQ(SceneObject::Find("c2"), nullptr);
  DestroyImmediate(root->FindChild("c1"));
  EXPECT_EQ(SceneObject::Find("c1"), nullptr);
  EXPECT_EQ(SceneObject::FindGameObjectsWithTag("Enemy").size(), 1u);
}

// Objects destroyed in one frame go together at its end: each hears OnDestroy once, in the
// order asked, and the survivors keep their order among the roots and among siblings.
TEST_F(DestructionTest, ManyDestroyedInOneFrameEndInOrderAndSurvivorsKeepTheirs) {
  auto* parent = SceneObject::Create("parent");
  parent->AddComponent<CoreProbe>()->label = "parent";
  std::vector<SceneObject*> roots, kids;
  for (int i = 0; i < 6; ++i) {
    for (auto* list : {&roots, &kids}) {
      auto* go = SceneObject::Create((list == &roots ? "r" : "k") + std::to_string(i));
      go->AddComponent<CoreProbe>()->label = go->Name();
      // Roots and children are made in turns, r0 k0 r1 k1 and so on, so each list has its own
      // order to keep.
      if (list == &kids) go->GetTransform().SetParent(&parent->GetTransform());
      list->push_back(go);
    }
  }
  // r1 takes r5 down at once (it is asked for later too) and asks again for r3.
  roots[1]->GetComponent<CoreProbe>()->on = [&](CoreProbe&, std::string_view cb) {
    if (cb != "OnDestroy") return;
    // r5 ends inside r1's callback, so its own request later finds it gone; r3 has ended before
    // r1, so asking again must not end it twice.
    DestroyImmediate(roots[5]);
    Destroy(roots[3]);
  };
  // Keeps the trace entries that end in ".OnDestroy", cuts off those 10 characters and clears the
  // trace: "r3.OnDestroy" gives "r3". The size test comes first because the unsigned subtraction
  // would wrap for a shorter entry.
  auto ended = [] {
    std::string out;
    for (const std::string& t : coretest::Trace())
      if (t.size() > 10 && t.compare(t.size() - 10, 10, ".OnDestroy") == 0)
        out += (out.empty() ? "" : " ") + t.substr(0, t.size() - 10);
    coretest::Trace().clear();
    return out;
  };
  auto names = [](const std::vector<std::unique_ptr<SceneObject>>& list) {
    std::string out;
    for (auto& go : list) out += (out.empty() ? "" : " ") + go->Name();
    return out;
  };
  TakeTrace();
  // The order of the requests, not that of creation, decides the order of the ends: r3 goes before
  // r1. These pointers dangle after the frame.
  for (int i : {3, 1, 5}) Destroy(roots[i]);
  for (int i : {0, 4}) Destroy(kids[i]);
  engine.RunFrame();
  EXPECT_EQ(ended(), "r3 r1 r5 k0 k4");
  EXPECT_EQ(names(engine.GetScene().Roots()), "parent r0 r2 r4");
  EXPECT_EQ(names(parent->Children()), "k1 k2 k3 k5");

  // A child and its parent in one frame: the child ends once.
  Destroy(kids[1]);
  Destroy(parent);
  engine.RunFrame();
  // k1 was asked for first and ends first; parent then takes the three children it has left.
  EXPECT_EQ(ended(), "k1 parent k2 k3 k5");
  EXPECT_EQ(names(engine.GetScene().Roots()), "r0 r2 r4");
}

}  // namespace

/*
 * Runs frames on the fixture's engine and checks which component callbacks come, in what order and
 * how often. CoreProbe components write their callbacks into a shared trace; a test sets up
 * objects, runs frames and compares the text from TakeTrace, which also empties the trace for the
 * next step. A TakeTrace whose result is dropped discards the callbacks of the setup. Frames last
 * 1/60 s, so the fixed time step decides whether physics callbacks show up in a trace.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "engine/core/destruction.h"
#include "engine/core/lifecycle.h"
#include "engine/core/transform.h"
#include "engine/core/ui_transform.h"
#include "engine/loop/time.h"
#include "engine/routine/routine.h"
#include "probe.h"
#include "support/engine_fixture.h"

using namespace engine;
using coretest::TakeTrace;

namespace {

class LifecycleTest : public testsupport::EngineTest {
 protected:
  // The trace is shared between tests, so what an earlier one left must go before the first
  // comparison.
  LifecycleTest() { TakeTrace(); }
};

// Both parameters are taken by value so that they live in the coroutine's frame: the routine
// resumes during a later RunFrame, when the temporaries of the StartRoutine line are gone.
Routine Note(std::string what, detail::WaitAwaiter wait) {
  co_await std::move(wait);
  coretest::Trace().push_back(what);
}

TEST_F(LifecycleTest, OneFrameRunsInTheDocumentedOrder) {
  auto* go = SceneObject::Create("A");
  auto* p = go->AddComponent<CoreProbe>();
  EXPECT_EQ(TakeTrace(), "p.Awake p.OnEnable");  // woken before AddComponent returned

  for (auto [phase, name] : {std::pair{Phase::Input, "Input"},
                             {Phase::PhysicsStep, "Physics"},
                             {Phase::Tweens, "Tweens"},
                             {Phase::Render, "Render"},
                             {Phase::EndOfFrame, "EndHook"}})
    engine.AddHook(phase, [name = std::string(name)] { coretest::Trace().push_back(name); });
  engine.Queue().Post([] { coretest::Trace().push_back("queue"); });
  // Each routine resumes at the point it waits for: r.frame after the updates, r.end after Render,
  // and r.fixed not before the second frame, which has the first physics step.
  p->StartRoutine(Note("r.fixed", WaitForFixedUpdate()));
  p->StartRoutine(Note("r.frame", NextFrame()));
  p->StartRoutine(Note("r.end", WaitForEndOfFrame()));

  engine.RunFrame();  // 1/60 s: no fixed step owed yet
  EXPECT_EQ(
      TakeTrace(),
      "Input queue p.Start p.Update r.frame Tweens p.LateUpdate p.OnGUI Render r.end EndHook");
  // Destroy waits for the end of the frame: the component still gets LateUpdate and OnGUI after
  // its Update, and OnDisable and OnDestroy follow the EndOfFrame hook. DestroyImmediate, used in
  // later tests, acts inside the call.
  p->on = [](CoreProbe& self, std::string_view cb) {
    if (cb == "Update") Destroy(&self.GetGameObject());
  };
  engine.RunFrame();  // 2/60 s: one 0.02 s step
  EXPECT_EQ(TakeTrace(),
            "Input p.FixedUpdate r.fixed Physics p.Update Tweens p.LateUpdate p.OnGUI Render "
            "EndHook p.OnDisable p.OnDestroy");
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstPhysicsStepAndFrame) {
  Time::SetFixedDeltaTime(0.01);  // a step in every frame
  auto* p = SceneObject::Create("A")->AddComponent<CoreProbe>();
  TakeTrace();
  // The first frame ends at 1/60 s and owes the step at 0.01, so Start has to come before
  // FixedUpdate and not merely before Update.
  engine.RunFrame();
  EXPECT_EQ(TakeTrace(), "p.Start p.FixedUpdate p.Update p.LateUpdate p.OnGUI");
  p->SetEnabled(false);
  p->SetEnabled(true);
  engine.RunFrame();  // 2/60 s owes steps at 0.02 and 0.03
  EXPECT_EQ(TakeTrace(),
            "p.OnDisable p.OnEnable p.FixedUpdate p.FixedUpdate p.Update p.LateUpdate p.OnGUI");
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnlyWhenActivated) {
  auto* parent = SceneObject::Create("P");
  parent->SetActive(false);
  auto* child = SceneObject::Create("C");
  // The child goes under the inactive parent before it gets components; on an active object
  // AddComponent would have woken them before returning.
  child->GetTransform().SetParent(&parent->GetTransform());
  auto* p = child->AddComponent<CoreProbe>();
  auto* off = child->AddComponent<CoreProbe>();
  off->label = "off";
  off->SetEnabled(false);
  engine.RunFrame();
  EXPECT_EQ(TakeTrace(), "");
  EXPECT_FALSE(p->Awoken());

  parent->SetActive(true);
  // A disabled component still wakes, but is not enabled.
  EXPECT_EQ(TakeTrace(), "p.Awake p.OnEnable off.Awake");
  parent->SetActive(false);
  EXPECT_EQ(TakeTrace(), "p.OnDisable");
  EXPECT_FALSE(p->IsActiveAndEnabled());
}

TEST_F(LifecycleTest, ComponentsWithoutFrameCallbacksLeaveTheLists) {
  auto* go = SceneObject::Create("A");
  for (int i = 0; i < 3; ++i) go->AddComponent<CoreQuiet>();
  go->AddComponent<CoreProbe>();
  engine.RunFrames(2);
  auto& life = engine.GetLifecycle();
  // The three quiet components override no frame callback, which leaves the probe as the one entry
  // in these lists. The start list is empty again because a component leaves it once started.
  EXPECT_EQ(life.Count(Lifecycle::kUpdate), 1u);
  EXPECT_EQ(life.Count(Lifecycle::kLate), 1u);
  EXPECT_EQ(life.Count(Lifecycle::kGui), 1u);
  EXPECT_EQ(life.Count(Lifecycle::kStart), 0u);
}

// An override the registration cannot see (a private one) or one inherited from a base
// still gets its callback; a class keeping the base one stays off the list from the start.
class HiddenUpdate : public engine::Component {
 public:
  int updates = 0;

 private:
  void Update() override { ++updates; }
};
class InheritedUpdate : public HiddenUpdate {};
// The alignment is larger than ordinary allocation promises, so the address check in the test
// shows that AddComponent honours it.
struct alignas(64) AlignedUpdate : engine::Component {
  int updates = 0;
  void Update() override { ++updates; }
};

TEST_F(LifecycleTest, OnlyClassesThatOverrideACallbackAreCalledForIt) {
  auto* go = SceneObject::Create("A");
  auto* hidden = go->AddComponent<HiddenUpdate>();
  auto* inherited = go->AddComponent<InheritedUpdate>();
  auto* aligned = go->AddComponent<AlignedUpdate>();
  go->AddComponent<CoreQuiet>();
  EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
  auto& life = engine.GetLifecycle();
  engine.RunFrames(3);
  EXPECT_EQ(hidden->updates, 3);
  EXPECT_EQ(inherited->updates, 3);
  EXPECT_EQ(aligned->updates, 3);
  EXPECT_EQ(life.Count(Lifecycle::kUpdate), 3u);
  // None of them overrides the late update: the unseen ones left it on their first call.
  EXPECT_EQ(life.Count(Lifecycle::kLate), 0u);
}

// The frame lists take a component only after its Start: one disabled or destroyed in its
// Start gets no frame callback, and enabling it again later brings them back.
TEST_F(LifecycleTest, FrameCallbacksBeginAfterStartAndFollowEnabling) {
  Time::SetFixedDeltaTime(10);  // no physics steps in this test
  auto* go = SceneObject::Create("A");
  auto* off = go->AddComponent<CoreProbe>();
  auto* gone = go->AddComponent<CoreProbe>();
  off->label = "off", gone->label = "gone";
  off->on = [](CoreProbe& self, std::string_view cb) {
    if (cb == "Start") self.SetEnabled(false);
  };
  gone->on = [](CoreProbe& self, std::string_view cb) {
    if (cb == "Start") DestroyImmediate(&self);
  };
  TakeTrace();
  engine.RunFrame();
  // Both actions take effect inside Start, so `off` is disabled before `gone` starts, and the
  // update pass of the same frame finds neither.
  EXPECT_EQ(TakeTrace(), "off.Start off.OnDisable gone.Start gone.OnDisable gone.OnDestroy");
  engine.RunFrame();
  EXPECT_EQ(TakeTrace(), "");
  off->on = nullptr;
  off->SetEnabled(true);
  engine.RunFrame();
  EXPECT_EQ(TakeTrace(), "off.OnEnable off.Update off.LateUpdate off.OnGUI");
}

TEST_F(LifecycleTest, CallbacksMayDestroyThemselvesAndOthersWithoutSkippingAnyone) {
  auto* go = SceneObject::Create("A");
  auto* a = go->AddComponent<CoreProbe>();
  auto* b = go->AddComponent<CoreProbe>();
  auto* c = go->AddComponent<CoreProbe>();
  auto* d = go->AddComponent<CoreProbe>();
  a->label = "a", b->label = "b", c->label = "c", d->label = "d";
  Time::SetFixedDeltaTime(10);  // no physics steps in this test
  engine.RunFrame();
  TakeTrace();
  // a removes itself while the update pass stands on it; b, which is next, must not be skipped
  // when that entry empties.
  a->on = [](CoreProbe& self, std::string_view cb) {
    if (cb == "Update") DestroyImmediate(&self);
  };
  // c comes after b in the list, so it is destroyed before its turn and gets no Update, while d
  // behind it still does. The captured pointer is dead after this call: running another frame with
  // the action set would use it again.
  b->on = [c](CoreProbe&, std::string_view cb) {
    if (cb == "Update") DestroyImmediate(c);
  };
  engine.RunFrame();
  EXPECT_EQ(TakeTrace(),
            "a.Update a.OnDisable a.OnDestroy b.Update c.OnDisable c.OnDestroy d.Update "
            "b.LateUpdate d.LateUpdate b.OnGUI d.OnGUI");
}

// After a pass compacts a list, the entries that moved are found at their new places: taking
// one out later takes out that one and no other.
TEST_F(LifecycleTest, AComponentLeavesItsListCorrectlyAfterTheListWasCompacted) {
  struct Case {
    const char* name;
    void (*remove)(CoreProbe*);
  };
  for (const Case& k : {Case{"disabled", [](CoreProbe* p) { p->SetEnabled(false); }},
                        Case{"destroyed", [](CoreProbe* p) { DestroyImmediate(p); }}}) {
    SCOPED_TRACE(k.name);
    auto* go = SceneObject::Create("A");
    CoreProbe* probes[4];
    for (int i = 0; i < 4; ++i) {
      probes[i] = go->AddComponent<CoreProbe>();
      probes[i]->label = std::string(1, char('a' + i));
    }
    Time::SetFixedDeltaTime(10);  // no physics steps in this test
    engine.RunFrame();
    probes[0]->SetEnabled(false);
    probes[1]->SetEnabled(false);
    engine.RunFrame();  // the passes compact: c and d move to the front
    auto* e = go->AddComponent<CoreProbe>();
    e->label = "e";
    engine.RunFrame();  // e starts and joins the lists behind d
    // c stood at place 2 of a, b, c, d and moved to 0 when a and b dropped out; e then took place
    // 2 behind d. Removal by c's old place would take out e, and the trace would show c still
    // updating.
    k.remove(probes[2]);
    TakeTrace();
    engine.RunFrame();
    EXPECT_EQ(TakeTrace(), "d.Update e.Update d.LateUpdate e.LateUpdate d.OnGUI e.OnGUI");
    // Probes left over from this case would show up in the next one's trace.
    DestroyImmediate(go);
  }
}

TEST_F(LifecycleTest, WakingChildDestroyingItselfDoesNotSkipItsSibling) {
  auto* parent = SceneObject::Create("P");
  parent->SetActive(false);
  for (const char* name : {"first", "second"}) {
    auto* ch = SceneObject::Create(name);
    ch->GetTransform().SetParent(&parent->GetTransform());
    auto* p = ch->AddComponent<CoreProbe>();
    p->label = name;
    if (std::string(name) == "first")
      p->on = [](CoreProbe& self, std::string_view cb) {
        // The object goes away during the parent's walk over its children, which moves the second
        // child from index 1 to 0; a walk by plain index would pass it over. Since the first was
        // not yet enabled, its trace has OnDestroy without OnDisable.
        if (cb == "Awake") DestroyImmediate(&self.GetGameObject());
      };
  }
  parent->SetActive(true);
  EXPECT_EQ(TakeTrace(), "first.Awake first.OnDestroy second.Awake second.OnEnable");
  ASSERT_EQ(parent->Children().size(), 1u);
  EXPECT_TRUE(parent->Children()[0]->ActiveInHierarchy());
}

TEST_F(LifecycleTest, AnErrorInACallbackIsLoggedAndTheFrameGoesOn) {
  auto* go = SceneObject::Create("A");
  auto* bad = go->AddComponent<CoreProbe>();
  bad->label = "bad";
  go->AddComponent<CoreProbe>();
  bad->on = [](CoreProbe&, std::string_view cb) {
    if (cb == "Update") throw std::runtime_error("boom");
  };
  TakeTrace();
  engine.RunFrames(2);
  // One message per frame: the component that threw stays in the update list and is called again,
  // and its own LateUpdate still runs.
  EXPECT_EQ(log->Count("CoreProbe.Update failed: boom"), 2);
  EXPECT_NE(TakeTrace().find("bad.Update p.Update bad.LateUpdate p.LateUpdate"), std::string::npos);
}

TEST_F(LifecycleTest, PauseStopsGameTimeAndIsHeardByActiveComponents) {
  auto* p = SceneObject::Create("A")->AddComponent<CoreProbe>();
  auto* inactive = SceneObject::Create("B");
  inactive->AddComponent<CoreProbe>()->label = "b";
  inactive->SetActive(false);
  engine.RunFrame();
  TakeTrace();
  double before = Time::GameTime();
  p->on = [](CoreProbe& self, std::string_view cb) {
    // The object is destroyed while the pause is being announced, so the paused frames that follow
    // have no probe to call. The inactive b is not told of the pause and is missing from the
    // trace.
    if (cb == "Pause") DestroyImmediate(&self.GetGameObject());  // while being paused
  };
  engine.SetPaused(true);
  engine.RunFrames(3);
  EXPECT_DOUBLE_EQ(Time::GameTime(), before);
  EXPECT_EQ(TakeTrace(), "p.Pause p.OnDisable p.OnDestroy");
  engine.SetPaused(false);
  engine.RunFrame();
  EXPECT_NEAR(Time::GameTime(), before + 1.0 / 60, 1e-12);
}

TEST_F(LifecycleTest, ComponentsAreFoundByClassAndByRegisteredName) {
  auto* go = SceneObject::Create("A");
  auto* quiet = go->AddComponent<CoreQuiet>();
  auto* child = go->AddComponent("CoreProbeChild");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(go->GetComponent("CoreQuiet"), quiet);
  EXPECT_EQ(go->GetComponent("CoreProbe"), child);  // by its registered base
  EXPECT_EQ(go->GetComponent("Transform"), &go->GetTransform());
  EXPECT_EQ(go->GetComponent<CoreProbe>(), child);
  // The three are the Transform that the object was created with, CoreQuiet and CoreProbeChild.
  EXPECT_EQ(go->GetComponents<Component>().size(), 3u);
  EXPECT_EQ(go->GetComponent("NoSuchClass"), nullptr);
  EXPECT_EQ(go->AddComponent("NoSuchClass"), nullptr);
  EXPECT_TRUE(log->Contains("no component class named NoSuchClass", LogLevel::Error));
  EXPECT_EQ(go->AddComponent("Transform"), nullptr);
  // A plain transform becomes a UiTransform once, in place, keeping the local placement.
  go->GetTransform().SetLocalPosition({3, 4, 5});
  Component* ui = go->AddComponent("UiTransform");
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui, go->GetUiTransform());
  EXPECT_EQ(&go->GetTransform(), ui);
  EXPECT_FLOAT_EQ(go->GetTransform().LocalPosition().y, 4);
  EXPECT_EQ(go->AddComponent("UiTransform"), nullptr);
  // Still three: the UiTransform took the place of the Transform instead of joining it.
  EXPECT_EQ(go->Components().size(), 3u);
}

}  // namespace

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/loop/time.h"
#include "engine/routine/routine.h"
#include "support/engine_fixture.h"

using namespace engine;

// Owns the routines under test; records (frame, what) pairs.
class RoutineOwner : public Component {
 public:
  std::vector<std::pair<int64_t, std::string>> seen;
  void Note(std::string what) { seen.emplace_back(Time::FrameCount(), std::move(what)); }

  // The loading screen's pattern: each step waits, shows its frame, then starts the next
  // step on the same component and ends.
  Routine Animate(int idx) {
    co_await WaitForSeconds(0.3);
    Note("frame " + std::to_string(idx));
    // The index goes 1, 2, 3 and back to 1. The new routine reaches its own wait within this call,
    // so its 0.3 s count from this very frame and no frame is lost between steps.
    StartRoutine(Animate(idx + 1 >= 4 ? 1 : idx + 1));
  }

 protected:
  // Backs StartRoutine when it is given a name. The empty Routine for an unknown name makes that
  // call log an error and return a handle that tests false.
  Routine MakeNamedRoutine(std::string_view name) override {
    if (name == "Tick") return Tick();
    return {};
  }

 private:
  // Has no end of its own: it runs until it is stopped or its owner goes. The first note comes a
  // frame after the start.
  Routine Tick() {
    for (;;) {
      co_await NextFrame();
      Note("tick");
    }
  }
};
VUZ_REGISTER_COMPONENT(RoutineOwner, Component) {}

namespace {

class RoutineTest : public testsupport::EngineTest {
 protected:
  // Initialised after the EngineTest base, and made anew for each test, so seen starts empty.
  RoutineOwner* owner = SceneObject::Create("Owner")->AddComponent<RoutineOwner>();
  std::vector<int64_t> FramesOf(const std::string& what) {
    std::vector<int64_t> out;
    for (auto& [f, w] : owner->seen)
      if (w == what) out.push_back(f);
    return out;
  }
};

// Parameters taken by value live in the coroutine's own frame, so the awaiter and the text outlast
// the caller's temporaries during the wait.
Routine Wait(RoutineOwner* o, detail::WaitAwaiter wait, std::string what) {
  co_await std::move(wait);
  o->Note(what);
}

TEST_F(RoutineTest, WaitsResumeOnTheExactFrame) {
  // Starting from frame 2 tells waits counted from the start of the routine apart from absolute
  // frame numbers: 0.3 s is 18 frames, so it ends on frame 20.
  engine.RunFrames(2);
  owner->StartRoutine(Wait(owner, WaitForSeconds(0.3), "seconds"));
  owner->StartRoutine(Wait(owner, WaitForSeconds(0), "zero"));
  owner->StartRoutine(Wait(owner, NextFrame(), "next"));
  owner->StartRoutine(Wait(owner, WaitForEndOfFrame(), "end"));
  owner->StartRoutine(Wait(owner, WaitForFixedUpdate(), "fixed"));
  int n = 0;
  // The condition is tested once per frame, first on frame 3, so its third call falls on frame 5.
  owner->StartRoutine(Wait(owner, WaitUntil([&] { return ++n == 3; }), "until"));
  engine.RunFrames(30);
  EXPECT_EQ(FramesOf("seconds"), std::vector<int64_t>{20});  // 18 frames of 1/60 s later
  EXPECT_EQ(FramesOf("zero"), std::vector<int64_t>{3});
  EXPECT_EQ(FramesOf("next"), std::vector<int64_t>{3});
  EXPECT_EQ(FramesOf("end"), std::vector<int64_t>{3});
  EXPECT_EQ(FramesOf("fixed"), std::vector<int64_t>{3});  // 0.05 s: the second step
  EXPECT_EQ(FramesOf("until"), std::vector<int64_t>{5});
}

// A wait begun while the frame's seconds waits resume is due in a later frame, however short:
// a loop of zero-second waits goes once per frame instead of spinning in one.
Routine ZeroWaits(RoutineOwner* o, int bound) {
  for (int i = 0; i < bound; ++i) {
    co_await WaitForSeconds(i % 2 ? 0 : 0.001);
    o->Note("zero");
  }
}

TEST_F(RoutineTest, ASecondsWaitBegunInTheSecondsPassResumesInALaterFrame) {
  engine.RunFrames(2);
  owner->StartRoutine(ZeroWaits(owner, 50));
  engine.RunFrames(5);
  EXPECT_EQ(FramesOf("zero"), (std::vector<int64_t>{3, 4, 5, 6, 7}));
}

TEST_F(RoutineTest, ChainedStepsKeepExactSpacingOverLongRuns) {
  owner->StartRoutine(owner->Animate(2));
  engine.RunFrames(18 * 40);
  auto& s = owner->seen;
  ASSERT_EQ(s.size(), 40u);
  for (size_t i = 0; i < s.size(); ++i) {
    EXPECT_EQ(s[i].first, 18 * int64_t(i + 1));
    // The chain starts at 2, so the labels run 2, 3, 1: i = 1 gives 3 % 3 = 0, written as 3.
    EXPECT_EQ(s[i].second, "frame " + std::to_string(int(i + 2) % 3 == 0 ? 3 : (i + 2) % 3));
  }
  // Each step ends after starting the next, so the chain leaves one live routine, not 40.
  EXPECT_EQ(engine.Routines().CountOwnedBy(owner->Id()), 1u);
}

TEST_F(RoutineTest, RealSecondsIgnoreTheTimeScale) {
  Time::SetTimeScale(0);
  owner->StartRoutine(Wait(owner, WaitForSecondsRealtime(0.1), "real"));
  owner->StartRoutine(Wait(owner, WaitForSeconds(0.1), "game"));
  engine.RunFrames(10);
  EXPECT_EQ(FramesOf("real"), std::vector<int64_t>{6});
  EXPECT_TRUE(FramesOf("game").empty());
  Time::SetTimeScale(0.5);
  engine.RunFrames(12);
  // The game clock stood still for the first ten frames. At half speed 0.1 s takes 12 frames, so
  // the wait ends on 10 + 12 = 22.
  EXPECT_EQ(FramesOf("game"), std::vector<int64_t>{22});
}

Routine Inner(RoutineOwner* o, bool fail) {
  o->Note("inner start");
  co_await NextFrame();
  // Thrown after a wait, so the error has to reach the outer routine from a later frame, not from
  // the first call.
  if (fail) throw std::runtime_error("inner broke");
  o->Note("inner end");
}

Routine Outer(RoutineOwner* o, bool fail) {
  co_await Inner(o, false);
  o->Note("outer after first");
  try {
    co_await Inner(o, fail);
  } catch (const std::exception& e) {
    o->Note(std::string("caught ") + e.what());
  }
  co_await Inner(o, true);  // uncaught: ends the routine with a log line
  o->Note("never");
}

TEST_F(RoutineTest, NestedRoutinesRunInlineAndPassErrorsUp) {
  owner->StartRoutine(Outer(owner, true), "outer");
  engine.RunFrames(5);
  // The frame 0 entry is written inside StartRoutine. When an inner routine ends, the outer one
  // goes on in the same frame, hence three entries on frame 1. The last inner routine throws on
  // frame 3 and adds none.
  std::vector<std::pair<int64_t, std::string>> want = {
      {0, "inner start"}, {1, "inner end"},          {1, "outer after first"},
      {1, "inner start"}, {2, "caught inner broke"}, {2, "inner start"}};
  EXPECT_EQ(owner->seen, want);
  EXPECT_TRUE(log->Contains("routine outer stopped by an error: inner broke", LogLevel::Error));
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

Routine FailsThenGoesOn(RoutineOwner* o) {
  try {
    co_await Inner(o, true);
  } catch (const std::exception&) {
    o->Note("caught");
  }
  for (int i = 0; i < 3; ++i) co_await Inner(o, false);
  o->Note("outer done");
}

// A nested routine's caller and error are kept beside its frame, so they must go with it:
// nested routines made later in the freed memory neither inherit an old error nor keep a
// caller that was stopped.
TEST_F(RoutineTest, NestedRoutinesLeaveNoStateForTheirSuccessors) {
  owner->StartRoutine(FailsThenGoesOn(owner));
  engine.RunFrames(5);
  EXPECT_EQ(FramesOf("caught").size(), 1u);
  EXPECT_EQ(FramesOf("inner end").size(), 3u);
  EXPECT_EQ(FramesOf("outer done").size(), 1u);
  for (int round = 0; round < 3; ++round) {
    owner->StartRoutine(Outer(owner, false));
    engine.RunFrame();  // the first Inner ends, the second waits
    owner->StopAllRoutines();
    for (int i = 0; i < 4; ++i) owner->StartRoutine(Inner(owner, false));
    engine.RunFrames(2);
  }
  EXPECT_EQ(FramesOf("inner end").size(), 3u + 3 * 5);
  EXPECT_EQ(FramesOf("outer after first").size(), 3u);
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopOneByNameOrAll) {
  auto a = owner->StartRoutine("Tick");
  owner->StartRoutine("Tick");
  auto c = owner->StartRoutine(Wait(owner, NextFrame(), "other"), "other");
  EXPECT_FALSE(owner->StartRoutine("NoSuchRoutine"));
  EXPECT_TRUE(log->Contains("no routine named NoSuchRoutine", LogLevel::Error));
  // A handle stops just its own routine: the second "Tick" goes on and gives the single note
  // counted below.
  owner->StopRoutine(a);
  EXPECT_FALSE(engine.Routines().IsRunning(a));
  engine.RunFrame();
  EXPECT_EQ(FramesOf("tick").size(), 1u);
  EXPECT_FALSE(engine.Routines().IsRunning(c));  // finished
  owner->StopRoutine("Tick");
  engine.RunFrame();
  EXPECT_EQ(FramesOf("tick").size(), 1u);
  owner->StartRoutine("Tick");
  owner->StartRoutine(Wait(owner, WaitForSeconds(1), "late"));
  // Reaches named and unnamed routines alike, before either has resumed.
  owner->StopAllRoutines();
  engine.RunSeconds(2);
  EXPECT_EQ(FramesOf("tick").size(), 1u);
  EXPECT_TRUE(FramesOf("late").empty());
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

Routine StopsItself(RoutineOwner* o) {
  co_await NextFrame();
  o->StopAllRoutines();
  o->Note("after stop");  // runs: the routine goes at its next wait
  co_await NextFrame();
  o->Note("never");
}

TEST_F(RoutineTest, ARoutineStoppingAllOfItsComponentEndsAtItsNextWait) {
  owner->StartRoutine(StopsItself(owner));
  owner->StartRoutine("Tick");
  engine.RunFrames(4);
  EXPECT_EQ(FramesOf("after stop"), std::vector<int64_t>{1});
  EXPECT_TRUE(FramesOf("never").empty());
  // "Tick" was due in the same frame, after the routine that stopped it: it never runs.
  EXPECT_TRUE(FramesOf("tick").empty());
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

Routine DestroysItsOwner(RoutineOwner* o) {
  co_await NextFrame();
  // Destroys the component while its own routine is running. The body goes on to its next wait and
  // is dropped there, so o must not be used after this line.
  DestroyImmediate(&o->GetGameObject());
  co_await NextFrame();
  ADD_FAILURE() << "resumed after its component was destroyed";
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponent) {
  owner->StartRoutine("Tick");
  owner->StartRoutine(DestroysItsOwner(owner));
  auto* other = SceneObject::Create("Other")->AddComponent<RoutineOwner>();
  other->StartRoutine("Tick");
  engine.RunFrames(3);
  // Both of the owner's routines are gone; the one left belongs to other.
  EXPECT_EQ(engine.Routines().Count(), 1u);
  EXPECT_EQ(other->seen.size(), 3u);
  // Marked for destruction, a component runs to the end of the frame; its routines go with it.
  Destroy(other);
  other->StartRoutine("Tick");
  engine.RunFrame();
  EXPECT_EQ(engine.Routines().Count(), 0u);
  // Destroy was given the component, so the object itself is still there to be found.
  EXPECT_FALSE(SceneObject::Find("Other")->GetComponent<RoutineOwner>());
}

TEST_F(RoutineTest, RoutinesEndWhenTheirObjectBecomesInactiveButNotWhenDisabled) {
  SceneObject* parent = SceneObject::Create("Parent");
  owner->GetTransform().SetParent(&parent->GetTransform());
  owner->StartRoutine("Tick");
  owner->SetEnabled(false);
  engine.RunFrames(2);
  EXPECT_EQ(FramesOf("tick").size(), 2u);  // disabling alone keeps it going
  owner->SetEnabled(true);
  parent->SetActive(false);  // inactive through its parent
  // Checked with no frame in between: the routines end inside SetActive.
  EXPECT_EQ(engine.Routines().Count(), 0u);
  parent->SetActive(true);
  engine.RunFrames(2);
  EXPECT_EQ(FramesOf("tick").size(), 2u);  // reactivating does not bring it back
}

// A handle is its routine's slot and generation: once the routine ends, the handle reads as
// stopped and stops nothing, even when a new routine took the slot.
TEST_F(RoutineTest, HandlesOfEndedRoutinesStopNothingWhenTheirSlotIsReused) {
  auto first = owner->StartRoutine(Wait(owner, NextFrame(), "first"));
  engine.RunFrame();
  EXPECT_FALSE(engine.Routines().IsRunning(first));
  auto tick = owner->StartRoutine("Tick");
  EXPECT_NE(first, tick);
  owner->StopRoutine(first);
  EXPECT_TRUE(engine.Routines().IsRunning(tick));
  owner->StopRoutine(tick);

  // A routine stopped while it waits seconds leaves a stale entry that never resumes anyone.
  auto stale = owner->StartRoutine(Wait(owner, WaitForSeconds(0.1), "stale"));
  owner->StopRoutine(stale);
  owner->StartRoutine(Wait(owner, WaitForSeconds(0.5), "reused"));
  engine.RunSeconds(0.3);
  EXPECT_TRUE(FramesOf("stale").empty());
  EXPECT_TRUE(FramesOf("reused").empty());
  engine.RunSeconds(0.4);
  EXPECT_EQ(FramesOf("reused").size(), 1u);

  // A wait condition that stops its own routine ends it quietly.
  RoutineHandle self;
  self = owner->StartRoutine(Wait(owner, WaitUntil([&] {
                                    owner->StopRoutine(self);
                                    return false;
                                  }),
                                  "until"));
  engine.RunFrames(3);
  EXPECT_FALSE(engine.Routines().IsRunning(self));
  EXPECT_TRUE(FramesOf("until").empty());
  EXPECT_EQ(engine.Routines().Count(), 0u);

  // One that destroys its routine's owner and then holds: the routine is not resumed.
  auto* doomed = SceneObject::Create("Doomed")->AddComponent<RoutineOwner>();
  doomed->StartRoutine(Wait(owner, WaitUntil([doomed] {
                              DestroyImmediate(&doomed->GetGameObject());
                              return true;
                            }),
                            "after its owner"));
  engine.RunFrames(2);
  EXPECT_TRUE(FramesOf("after its owner").empty());
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

// A routine stopped while it waits leaves its entry in the list of its wait; the next routine
// takes its slot and waits the same way. Only the new one resumes, once; the stopped one's
// frame is gone (a resume of it would be a use after free).
TEST_F(RoutineTest, AStoppedRoutinesEntryResumesNothingWhenItsSlotIsReused) {
  const std::pair<const char*, detail::WaitAwaiter (*)()> kinds[] = {
      {"next frame", [] { return detail::WaitAwaiter(NextFrame()); }},
      {"end of frame", [] { return detail::WaitAwaiter(WaitForEndOfFrame()); }},
      {"fixed step", [] { return detail::WaitAwaiter(WaitForFixedUpdate()); }},
  };
  for (const auto& [name, wait] : kinds) {
    SCOPED_TRACE(name);
    owner->seen.clear();
    engine.RunFrame();  // the lists of earlier rounds are empty again
    auto stopped = owner->StartRoutine(Wait(owner, wait(), "stopped"));
    owner->StopRoutine(stopped);
    auto reused = owner->StartRoutine(Wait(owner, wait(), "reused"));
    EXPECT_EQ(reused.id >> 32, stopped.id >> 32);  // the same slot
    engine.RunFrames(4);
    EXPECT_TRUE(FramesOf("stopped").empty());
    EXPECT_EQ(FramesOf("reused").size(), 1u);
    EXPECT_EQ(engine.Routines().Count(), 0u);
  }
}

Routine StartsMany(RoutineOwner* o, int n) {
  for (int i = 0; i < n; ++i) o->StartRoutine(Wait(o, NextFrame(), "many"));
  co_await NextFrame();
  o->Note("starter");
}

// Routines started by a running routine (the slot table grows under it) all resume.
TEST_F(RoutineTest, RoutinesStartedByARoutineAllResume) {
  owner->StartRoutine(StartsMany(owner, 1000));
  EXPECT_EQ(engine.Routines().Count(), 1001u);
  engine.RunFrame();
  EXPECT_EQ(FramesOf("many").size(), 1000u);
  EXPECT_EQ(FramesOf("starter").size(), 1u);
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

}  // namespace

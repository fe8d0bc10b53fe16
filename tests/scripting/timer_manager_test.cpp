// The timer manager's ticks and its entry marks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/loop/time.h"
#include "scripting/i_timer_behaviour.h"
#include "scripting/timer_manager.h"
#include "support/engine_fixture.h"

namespace vuz {
namespace {

// A target that records the game time of every tick it hears.
class Ticked : public engine::Component, public ITimerBehaviour {
 public:
  void TimerUpdate() override {
    // Recorded before the hook runs, so the tick counts whatever the hook does.
    times.push_back(engine::Time::GameTime());
    if (onTick) onTick();
  }
  std::vector<double> times;
  std::function<void()> onTick;
};

class TimerManagerTest : public testsupport::EngineTest {
 protected:
  TimerManagerTest() {
    engine::SceneObject* go = engine::SceneObject::Create("GameManager");
    timer = go->AddComponent<TimerManager>();
  }
  // Gives each entry an object and a target of its own; the caller still has to add the entry to
  // the timer.
  std::shared_ptr<TimerInfo> Entry(const char* label) {
    auto* t = engine::SceneObject::Create(label)->AddComponent<Ticked>();
    return std::make_shared<TimerInfo>(label, t);
  }
  // Null when the target is not a Ticked, so use it only on entries made by Entry.
  static Ticked* Target(const std::shared_ptr<TimerInfo>& e) {
    return dynamic_cast<Ticked*>(e->target.Get());
  }
  TimerManager* timer = nullptr;
};

TEST_F(TimerManagerTest, StartsAtOneSecondOnStart) {
  auto e = Entry("a");
  timer->AddTimerEvent(e);
  engine.RunFrame();  // start: the repetition begins, its first tick is due next frame
  EXPECT_FLOAT_EQ(timer->Interval(), 1.f);
  // Ticks come one frame after the start, then 1 and 2 seconds after that: three within 2.5
  // seconds, the outer two 2 seconds apart.
  engine.RunSeconds(2.5);
  ASSERT_EQ(Target(e)->times.size(), 3u);
  EXPECT_NEAR(Target(e)->times[2] - Target(e)->times[0], 2.0, 1e-6);
}

TEST_F(TimerManagerTest, RefusedIntervalsLeaveTheRunningOneAsItWas) {
  auto e = Entry("a");
  timer->AddTimerEvent(e);
  engine.RunFrame();
  // NaN is in the list because it compares false with everything, so a check written as "interval
  // <= 0" would let it through.
  for (float refused : {0.f, -1.f, std::nanf("")}) {
    timer->StartTimer(refused);
    EXPECT_FLOAT_EQ(timer->Interval(), 1.f) << refused;
  }
  EXPECT_EQ(log->Count("StartTimer: the interval must be above 0 seconds"), 3);
  engine.RunSeconds(2.5);
  EXPECT_EQ(Target(e)->times.size(), 3u);  // still once a second
}

TEST_F(TimerManagerTest, HalfSecondTimerTicksNextFrameThenEveryHalfSecond) {
  // The manager has to start first, or there would be no one-second repetition for StopTimer to
  // drop.
  engine.RunFrame();
  timer->StopTimer();  // drop the one-second repetition of the start
  auto a = Entry("a");
  timer->AddTimerEvent(a);
  timer->StartTimer(0.5f);
  double started = engine::Time::GameTime();
  engine.RunFrame();
  ASSERT_EQ(Target(a)->times.size(), 1u);
  // The first tick comes one frame of 1/60 second after StartTimer, not a whole interval later.
  EXPECT_NEAR(Target(a)->times[0] - started, 1.0 / 60, 1e-9);

  auto b = Entry("b");
  engine.RunSeconds(0.2);
  timer->AddTimerEvent(b);
  // Counted from StartTimer, a ticks at about 0.02, 0.52 and 1.02 seconds. b joins at about 0.22
  // and hears the last two.
  engine.RunSeconds(1.0);
  EXPECT_EQ(Target(a)->times.size(), 3u);
  ASSERT_EQ(Target(b)->times.size(), 2u);
  EXPECT_NEAR(Target(b)->times[0], Target(a)->times[1], 1e-9);  // added between: next tick
  // No drift over many periods.
  engine.RunSeconds(30);
  auto& t = Target(a)->times;
  // The span must be half a second per gap: 63 ticks make 62 gaps, so 31 seconds. An error
  // repeated in each period would add up and show here.
  EXPECT_NEAR(t.back() - t.front(), 0.5 * double(t.size() - 1), 1e-6);
  EXPECT_EQ(a->tick, int64_t(t.size()));

  timer->StopTimer();
  size_t stopped = t.size();
  engine.RunSeconds(2);
  EXPECT_EQ(t.size(), stopped);
}

TEST_F(TimerManagerTest, MarksOfEntries) {
  auto kept = Entry("kept"), removed = Entry("removed"), stopped = Entry("stopped"),
       resumed = Entry("resumed");
  for (auto& e : {kept, removed, stopped, resumed, kept}) timer->AddTimerEvent(e);
  EXPECT_EQ(timer->Objects().size(), 4u);  // added twice, listed once

  // All four entries tick once here, so a count of 1 at the end means that the second Run passed
  // the entry over.
  timer->Run();
  timer->RemoveTimerEvent(removed);
  timer->StopTimerEvent(stopped);
  timer->RemoveTimerEvent(resumed);
  timer->ResumeTimerEvent(resumed);  // undoes the removal
  timer->ResumeTimerEvent(stopped);  // leaves the stop mark
  timer->Run();
  EXPECT_EQ(kept->tick, 2);
  EXPECT_EQ(removed->tick, 1);
  EXPECT_EQ(stopped->tick, 1);
  EXPECT_EQ(resumed->tick, 2);
  // The removed entry has left the list, while the stopped one stays listed without ticking. The
  // others keep the order in which they were added.
  EXPECT_EQ(timer->Objects(), (std::vector<std::shared_ptr<TimerInfo>>{kept, stopped, resumed}));
}

TEST_F(TimerManagerTest, EntryWithoutTimerTargetStopsTheTickThere) {
  auto first = Entry("first"), last = Entry("last");
  engine::SceneObject* plain = engine::SceneObject::Create("plain");
  timer->AddTimerEvent(first);
  // A bare scene object is no ITimerBehaviour, so Run throws on reaching it: the entry before it
  // has ticked, the one after it has not.
  timer->AddTimerEvent(std::make_shared<TimerInfo>("plain", plain));
  timer->AddTimerEvent(last);
  EXPECT_THROW(timer->Run(), std::logic_error);
  EXPECT_EQ(first->tick, 1);
  EXPECT_EQ(last->tick, 0);

  // Inside the repetition the error is logged and the next tick comes all the same.
  engine.RunFrame();
  engine.RunSeconds(1.2);
  // One tick from the direct Run and two from the repetition, a frame after the start and a second
  // later.
  EXPECT_EQ(first->tick, 3);
  EXPECT_TRUE(log->Contains("TimerManager.Run", engine::LogLevel::Error));
}

TEST_F(TimerManagerTest, TargetsMayAddEntriesWhileTicking) {
  auto adder = Entry("adder"), added = Entry("added");
  // The entry is added while Run is going through the list and still ticks in that same pass. Run
  // must therefore not hold iterators across a tick, as growth can move the list.
  Target(adder)->onTick = [&] { timer->AddTimerEvent(added); };
  timer->AddTimerEvent(adder);
  timer->Run();
  EXPECT_EQ(added->tick, 1);
}

}  // namespace
}  // namespace vuz

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/engine_fixture.h"

using namespace engine;

namespace {

using MainThreadQueueTest = testsupport::EngineTest;

TEST_F(MainThreadQueueTest, BackgroundWorkRunsOnTheMainThreadInOrder) {
  std::vector<int> seen;
  std::vector<std::thread::id> where;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 250; ++i)
        engine.Queue().Post([&, v = t * 1000 + i] {
          seen.push_back(v);
          where.push_back(std::this_thread::get_id());
        });
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(engine.Queue().Pending(), 1000u);
  engine.RunFrame();
  ASSERT_EQ(seen.size(), 1000u);
  for (auto id : where) EXPECT_EQ(id, std::this_thread::get_id());
  // Each thread's posts keep their order.
  std::vector<int> last(4, -1);
  for (int v : seen) {
    EXPECT_GT(v % 1000, last[v / 1000]);
    last[v / 1000] = v % 1000;
  }
}

TEST_F(MainThreadQueueTest, FailingWorkIsLoggedAndWorkPostedMeanwhileWaits) {
  int later = 0;
  engine.Queue().Post([] { throw std::runtime_error("no disk"); });
  engine.Queue().Post([] { throw 42; });
  engine.Queue().Post([&] { engine.Queue().Post([&] { ++later; }); });
  EXPECT_EQ(engine.Queue().Drain(), 3u);
  EXPECT_TRUE(log->Contains("main-thread work failed: no disk", LogLevel::Error));
  EXPECT_TRUE(log->Contains("main-thread work failed: unknown error", LogLevel::Error));
  EXPECT_EQ(later, 0);
  engine.RunFrame();
  EXPECT_EQ(later, 1);
}

// In a frame that owes a fixed step and has queued work: input, the fixed step, then the
// work, then the frame's own callbacks.
TEST_F(MainThreadQueueTest, QueuedWorkRunsAfterTheOwedFixedStepsOfItsFrame) {
  std::vector<std::string> order;
  engine.AddHook(Phase::Input, [&] { order.push_back("input"); });
  engine.AddHook(Phase::PhysicsStep, [&] { order.push_back("fixed"); });
  engine.AddHook(Phase::Tweens, [&] { order.push_back("frame"); });
  engine.RunFrame();  // 1/60 s: no fixed step of 0.02 s owed yet
  ASSERT_EQ(order, (std::vector<std::string>{"input", "frame"}));
  order.clear();
  engine.Queue().Post([&] { order.push_back("queued"); });
  engine.RunFrame();  // 2/60 s: one step owed
  EXPECT_EQ(order, (std::vector<std::string>{"input", "fixed", "queued", "frame"}));
}

}  // namespace

// The watchdog's hold on the runtime's state: a state may be freed right after a long call
// ends, while the watchdog thread is interrupting it.
#include "engine/loop/stall_detector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<bool> g_started{false}, g_finished{false};
std::atomic<void*> g_context{nullptr};

void SlowInterrupter(void* context) {
  g_context = context;
  g_started = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  g_finished = true;
}

TEST(StallDetectorTest, ForgettingAContextWaitsForItsInterruptionInProgress) {
  using engine::StallDetector;
  int state = 0;
  StallDetector::SetInterrupter(SlowInterrupter);
  StallDetector::Start(1.0);
  StallDetector::Enter(&state, "=a long call", 1);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!g_started && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(g_started);
  EXPECT_EQ(g_context.load(), &state);
  StallDetector::Forget(&state);  // before the state would be freed
  EXPECT_TRUE(g_finished);
  StallDetector::Leave();
  StallDetector::Start(0);
  StallDetector::SetInterrupter(nullptr);
}

}  // namespace

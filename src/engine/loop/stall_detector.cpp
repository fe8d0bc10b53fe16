#include "engine/loop/stall_detector.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "engine/log/log.h"
#include "engine/platform/process_exit.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

std::atomic<uint64_t> g_interrupted{0};  // serial the interruption reached
std::atomic<void (*)(void*)> g_interrupter{nullptr};

// The thread and its settings. Never destroyed: the thread may still run while exit
// handlers do.
struct Watch {
  std::mutex lock;
  std::condition_variable wake;
  std::thread thread;
  double limit = 0;
  bool stop = false;
};
Watch& W() {
  static auto* w = new Watch;
  return *w;
}

// How long an armed interrupter may take to reach the script before the call counts as
// uninterruptible.
Clock::duration Grace(double limit) {
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(std::min(limit, 1.0)));
}

// "file:line" as a log line shows it.
std::string EntryOf(const char* source, int line) {
  std::string src = source ? source : "?";
  if (!src.empty() && (src[0] == '@' || src[0] == '=')) {
    src.erase(0, 1);
  } else {
    src = "[string \"" + src.substr(0, std::min(src.find('\n'), size_t(40))) + "\"]";
  }
  return src + ":" + std::to_string(line);
}

[[noreturn]] void ReportAndEnd(const std::string& entry, double limit, bool reached) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", limit);
  std::string line = std::string("script stalled: ran for more than ") + seconds + " s in " +
                     entry +
                     (reached ? " and went on after being interrupted"
                              : " and cannot be interrupted (compiled code)") +
                     "; the host ends";
  std::fprintf(stderr, "%s\n", line.c_str());
  Log::Error(line);
  ProcessExit::Exit(StallDetector::kExitCode);
}

}  // namespace

// The watchdog thread.
void WatchStalls() {
  Watch& w = W();
  auto& mark = StallDetector::mark_;
  uint64_t seen = 0;  // the call being timed
  Clock::time_point since, armedAt;
  bool armed = false;
  int interrupts = 0;
  std::unique_lock hold(w.lock);
  while (!w.stop) {
    w.wake.wait_for(hold, std::chrono::milliseconds(50));
    const uint64_t running = mark.running.load(std::memory_order_acquire);
    if (w.limit <= 0 || running == 0) {
      seen = 0;
      continue;
    }
    const auto now = Clock::now();
    if (running != seen) {  // a new call: timed from here (at most one poll late)
      seen = running;
      since = now;
      armed = false;
      interrupts = 0;
      continue;
    }
    if (armed && g_interrupted.load(std::memory_order_acquire) == seen) {
      armed = false;
      ++interrupts;
      since = now;
      continue;
    }
    const double limit = w.limit;
    // Only for a report: the call has been stalled for a while, so what its source points at
    // stays. Read before the check that the call still runs: then it is the call's own.
    auto reportIfStill = [&](bool reached) {
      const std::string entry = EntryOf(mark.source.load(std::memory_order_relaxed),
                                        mark.line.load(std::memory_order_relaxed));
      std::atomic_thread_fence(std::memory_order_acquire);
      if (mark.running.load(std::memory_order_relaxed) != seen) return;
      hold.unlock();
      ReportAndEnd(entry, limit, reached);
    };
    if (armed && now - armedAt > Grace(limit)) {
      reportIfStill(false);
      continue;
    }
    if (!armed && now - since > std::chrono::duration<double>(limit)) {
      if (interrupts >= StallDetector::kMaxInterrupts) {
        reportIfStill(true);
        continue;
      }
      armed = true;
      armedAt = now;
      mark.armed.store(seen, std::memory_order_release);
      // Under the lock, which Forget takes before its context is freed: the context read here
      // stays alive until the interrupter has returned.
      void* context = mark.context.load(std::memory_order_acquire);
      auto* f = g_interrupter.load();
      if (f && context && mark.running.load(std::memory_order_acquire) == seen) f(context);
    }
  }
}

std::atomic<bool> StallDetector::watching_{false};
StallDetector::Mark StallDetector::mark_;

void StallDetector::Start(double limitSeconds) {
  Watch& w = W();
  std::unique_lock hold(w.lock);
  // A limit of 0 pauses the watching; the thread waits for the next limit.
  w.limit = limitSeconds;
  watching_ = limitSeconds > 0;
  if (limitSeconds <= 0 || w.thread.joinable()) return;
  w.stop = false;
  w.thread = std::thread(WatchStalls);
  static int stopper = ProcessExit::AddStopper([] { Stop(); });
  (void)stopper;
}

void StallDetector::Stop() {
  Watch& w = W();
  std::thread t;
  {
    std::lock_guard hold(w.lock);
    w.limit = 0;
    w.stop = true;
    watching_ = false;
    if (w.thread.get_id() == std::this_thread::get_id()) {
      w.thread.detach();  // a stopper run by the watchdog's own exit
      return;
    }
    t = std::move(w.thread);
  }
  w.wake.notify_all();
  if (t.joinable()) t.join();
}

double StallDetector::LimitSeconds() {
  std::lock_guard hold(W().lock);
  return W().limit;
}

bool StallDetector::Active() {
  return watching_.load();
}

void StallDetector::SetInterrupter(void (*interrupt)(void*)) {
  g_interrupter = interrupt;
}

void StallDetector::Forget(void* context) {
  std::lock_guard hold(W().lock);
  void* expected = context;
  mark_.context.compare_exchange_strong(expected, nullptr);
}

bool StallDetector::Interrupted() {
  const uint64_t running = mark_.running.load(std::memory_order_acquire);
  if (running == 0 || mark_.armed.load(std::memory_order_acquire) != running) return false;
  g_interrupted.store(running, std::memory_order_release);
  return true;
}

}  // namespace engine

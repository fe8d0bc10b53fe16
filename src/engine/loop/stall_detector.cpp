#include "engine/loop/stall_detector.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "engine/log/log.h"
#include "engine/platform/process_exit.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Never destroyed: the watchdog thread may still run while exit handlers do.
struct Watch {
  std::mutex lock;
  std::condition_variable wake;
  std::thread thread;
  double limit = 0;
  bool stop = false;        // the thread ends (Stop)
  bool running = false;     // a call is marked
  Clock::time_point since;  // of the call, or of the last interruption
  Clock::time_point armedAt;
  bool armed = false;
  int interrupts = 0;
  const char* source = nullptr;  // of the running call (see Enter)
  int line = 0;
  void* context = nullptr;
};
std::atomic<bool> g_watching{false};
std::atomic<void (*)(void*)> g_interrupter{nullptr};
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

// "file:line" as a log line shows it; read only while the call still runs.
std::string EntryOf(const Watch& w) {
  std::string src = w.source ? w.source : "?";
  if (!src.empty() && (src[0] == '@' || src[0] == '=')) {
    src.erase(0, 1);
  } else {
    src = "[string \"" + src.substr(0, std::min(src.find('\n'), size_t(40))) + "\"]";
  }
  return src + ":" + std::to_string(w.line);
}

void Run() {
  Watch& w = W();
  std::unique_lock hold(w.lock);
  while (!w.stop) {
    w.wake.wait_for(hold, std::chrono::milliseconds(50));
    if (!w.running || w.limit <= 0) continue;
    const auto now = Clock::now();
    const auto limit = std::chrono::duration<double>(w.limit);
    if (w.armed && now - w.armedAt > Grace(w.limit)) {
      std::string entry = EntryOf(w);
      double seconds = w.limit;
      hold.unlock();
      ReportAndEnd(entry, seconds, false);
    }
    if (!w.armed && now - w.since > limit) {
      if (w.interrupts >= StallDetector::kMaxInterrupts) {
        std::string entry = EntryOf(w);
        double seconds = w.limit;
        hold.unlock();
        ReportAndEnd(entry, seconds, true);
      }
      w.armed = true;
      w.armedAt = now;
      if (auto* f = g_interrupter.load()) f(w.context);
    }
  }
}

}  // namespace

void StallDetector::Start(double limitSeconds) {
  Watch& w = W();
  std::unique_lock hold(w.lock);
  // A limit of 0 pauses the watching; the thread waits for the next limit.
  w.limit = limitSeconds;
  g_watching = limitSeconds > 0;
  if (limitSeconds <= 0 || w.thread.joinable()) return;
  w.stop = false;
  w.thread = std::thread(Run);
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
    g_watching = false;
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
  std::lock_guard hold(W().lock);
  return W().limit > 0;
}

bool StallDetector::Watching() {
  return g_watching.load(std::memory_order_relaxed);
}

void StallDetector::SetInterrupter(void (*interrupt)(void*)) {
  g_interrupter = interrupt;
}

void StallDetector::Enter(void* context, const char* source, int line) {
  Watch& w = W();
  std::lock_guard hold(w.lock);
  w.running = true;
  w.since = Clock::now();
  w.armed = false;
  w.interrupts = 0;
  w.source = source;
  w.line = line;
  w.context = context;
}

void StallDetector::Leave() {
  Watch& w = W();
  std::lock_guard hold(w.lock);
  w.running = false;
  w.armed = false;
  w.source = nullptr;
  w.context = nullptr;
}

void StallDetector::Interrupted() {
  Watch& w = W();
  std::lock_guard hold(w.lock);
  w.armed = false;
  ++w.interrupts;
  w.since = Clock::now();
}

}  // namespace engine

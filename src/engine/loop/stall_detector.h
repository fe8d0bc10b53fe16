#pragma once
// The watchdog of script calls. The script runtime marks its outermost calls (Enter/Leave,
// main thread); a thread of this class watches them. A call that runs longer than the limit
// is interrupted through the runtime's interrupter (a count hook that raises "script ran for
// more than N s" in interpreted code). A call that the interrupter cannot reach (compiled
// code calls no hooks) or that goes on after kMaxInterrupts interruptions is reported on
// stderr and in the log with its entry point, and the process ends with kExitCode.

#include <atomic>
#include <cstdint>

namespace engine {

class StallDetector {
 public:
  static constexpr double kDefaultLimitSeconds = 10;
  static constexpr int kExitCode = 124;
  static constexpr int kMaxInterrupts = 3;

  // Starts watching (the thread once per process; later calls change the limit). A limit
  // of 0 or less pauses the watching.
  static void Start(double limitSeconds);
  static void Stop();
  static double LimitSeconds();

  // Whether calls need marking (a limit is set); one relaxed read, inline for every call.
  static bool Watching() { return watching_.load(std::memory_order_relaxed); }
  // The runtime's interrupter: runs on the watchdog thread, with the context of the call
  // still running, so it must be async-safe for the runtime (lua_sethook is).
  static void SetInterrupter(void (*interrupt)(void* context));
  // Marks the outermost call (plain stores: the watchdog takes the time). `source` (a Lua
  // chunk name: "@file", "=name" or the chunk's text) and `line` say where its function is;
  // the text must outlive the call.
  static void Enter(void* context, const char* source, int line) {
    // Only the marking thread writes the serial: a load and a store, not an atomic increment.
    const uint64_t serial = mark_.serial.load(std::memory_order_relaxed) + 1;
    mark_.serial.store(serial, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);  // the Leave before, ahead of the entry
    mark_.source.store(source, std::memory_order_relaxed);
    mark_.line.store(line, std::memory_order_relaxed);
    mark_.context.store(context, std::memory_order_relaxed);
    mark_.running.store(serial, std::memory_order_release);
  }
  // Ends the mark; true when the interrupter was armed for this call (the runtime then
  // removes it, though it may still land late: Interrupted tells).
  static bool Leave() {
    const uint64_t serial = mark_.running.load(std::memory_order_relaxed);
    mark_.running.store(0, std::memory_order_release);
    return mark_.armed.load(std::memory_order_acquire) == serial;
  }
  // The runtime's `context` is about to be freed: waits for an interruption of it in progress,
  // after which the watchdog no longer touches it (marking thread).
  static void Forget(void* context);
  // The runtime's interrupter reached the script (from the hook, main thread): true when it
  // was meant for the call running now, false for a late one meant for an ended call.
  static bool Interrupted();
  static bool Active();

 private:
  friend void WatchStalls();

  // What the marking thread writes for each outermost call: atomics, no lock, and on the
  // marking side only plain stores (no read-modify-write, no clock: the watchdog takes the
  // time when it first sees a serial). A call is named by its serial, so a late look at a
  // call that ended (or a late interruption) is told apart from the call running now.
  //
  // Memory order, as a sequence lock with `running` as its sequence: Enter writes the entry
  // (source, line, context) after a release fence, then publishes the serial with a release
  // store; the watchdog reads the serial (acquire), the entry, an acquire fence, and the
  // serial again. If the entry it read was written by a later Enter, that Enter's fence puts
  // the Leave before it (running = 0) ahead of the second read, which then differs and the
  // report is dropped; if both reads give the serial, the entry is that call's. On x86 the
  // fences cost nothing and every store is a plain move.
  struct alignas(64) Mark {
    std::atomic<uint64_t> serial{0};   // of the last call that began (marking thread only)
    std::atomic<uint64_t> running{0};  // serial of the call running now, 0 none
    std::atomic<const char*> source{nullptr};
    std::atomic<int> line{0};
    std::atomic<void*> context{nullptr};
    std::atomic<uint64_t> armed{0};  // serial the interrupter was set for
  };
  static Mark mark_;
  static std::atomic<bool> watching_;
};

}  // namespace engine

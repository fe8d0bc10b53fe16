#pragma once
// The watchdog of script calls. The script runtime marks its outermost calls (Enter/Leave,
// main thread); a thread of this class watches them. A call that runs longer than the limit
// is interrupted through the runtime's interrupter (a count hook that raises "script ran for
// more than N s" in interpreted code). A call that the interrupter cannot reach (compiled
// code calls no hooks) or that goes on after kMaxInterrupts interruptions is reported on
// stderr and in the log with its entry point, and the process ends with kExitCode.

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

  // Whether calls need marking (a limit is set); one atomic read.
  static bool Watching();
  // The runtime's interrupter: runs on the watchdog thread, with the context of the call
  // still running, so it must be async-safe for the runtime (lua_sethook is).
  static void SetInterrupter(void (*interrupt)(void* context));
  // Marks the outermost call (a few atomic stores: the watchdog takes the time). `source` (a
  // Lua chunk name: "@file", "=name" or the chunk's text) and `line` say where its function
  // is; the text must outlive the call.
  static void Enter(void* context, const char* source, int line);
  static void Leave();
  // The runtime's interrupter reached the script (from the hook, main thread): true when it
  // was meant for the call running now, false for a late one meant for an ended call.
  static bool Interrupted();
  static bool Active();
};

}  // namespace engine

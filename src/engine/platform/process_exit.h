#pragma once
// Ending the process from inside a frame (a script's os.exit): the host's background
// threads are stopped first, through the stoppers they registered, and then the process ends
// at once with the code, without exit handlers: those would destroy statics that a thread
// still running (or a frame still on the stack) uses. Any thread.
#include <functional>

namespace engine {

class ProcessExit {
 public:
  // Returns an id for RemoveStopper (never 0).
  static int AddStopper(std::function<void()> stop);
  static void RemoveStopper(int id);  // 0 is ignored
  // Runs every stopper (newest first), flushes the log and the standard streams, and ends
  // the process with `code`.
  [[noreturn]] static void Exit(int code);
};

}  // namespace engine

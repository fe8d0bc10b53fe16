/*
 * Turns SIGINT and SIGTERM into a flag: InstallStopSignals registers the handler, which sets
 * g_stop, and StopRequested reads it without resetting it.
 */
#include "stop_signals.h"

#include <csignal>

namespace vuz {
namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void OnStopSignal(int) {
  g_stop = 1;
}

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() {
  return g_stop != 0;
}

}  // namespace vuz

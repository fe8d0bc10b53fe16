#pragma once
// Runs an engine's frames while a background answer is awaited.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/loop/engine.h"

namespace webtest {

// Runs frames until `done` holds or `limit` of wall time has passed; true when it held.
inline bool PumpUntil(engine::Engine& e, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    e.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace webtest

#pragma once
// What every fuzz target shares: a quiet log, one headless engine, and a check that stops the
// run (a finding) when an invariant of an accepted input does not hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace fuzz {

// Logging every refused input would cost more than the parsing.
inline void QuietLog() {
  engine::Log::ClearSinks();
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
}

// Scene objects and assets are engine objects: they need a current engine.
inline engine::Engine& HeadlessEngine() {
  static auto* e = new engine::Engine();
  return *e;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

#define FUZZ_CHECK(cond)              \
  do {                                \
    if (!(cond)) ::fuzz::Fail(#cond); \
  } while (0)

}  // namespace fuzz

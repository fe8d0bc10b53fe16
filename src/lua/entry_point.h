#pragma once
// Where a called function is defined, as the script watchdog names a stalled call.

namespace lua {

// A holder that calls one function again and again keeps one (filled by the first watched
// call), so that a later call does not look it up. `source` is the function's chunk name,
// which lives as long as the function.
struct EntryPoint {
  const char* source = nullptr;
  int line = 0;
};

}  // namespace lua

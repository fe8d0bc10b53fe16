#pragma once
// Runs a script call made from an engine or SDK callback: an error is logged with where it
// happened and goes no further, so the host step that made the call carries on.
#include <exception>
#include <string>

#include "engine/core/foreign_exception.h"
#include "engine/log/log.h"

namespace vuz {

template <class F>
bool GuardedCall(const char* where, F&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string(where) + ": " + e.what());
  } catch (...) {
    if (::engine::HandlingForeignException()) throw;
    engine::Log::Error(std::string(where) + ": unknown error");
  }
  return false;
}

}  // namespace vuz

#pragma once
// Whether the exception being handled in a catch (...) is not a C++ one: a Lua error
// unwinding through host frames. Such an exception must be passed on (`throw;`) to the
// protected call it belongs to; swallowing it leaves the Lua state broken.
#include <cxxabi.h>

namespace engine {

inline bool HandlingForeignException() {
  return abi::__cxa_current_exception_type() == nullptr;
}

}  // namespace engine

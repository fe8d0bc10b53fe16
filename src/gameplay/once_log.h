#pragma once
// A warning written once per flag: a missing scene reference is reported, not repeated
// every step.
#include <string_view>

#include "engine/log/log.h"

namespace vuz {

inline void WarnOnce(bool& warned, std::string_view text) {
  if (warned) return;
  warned = true;
  engine::Log::Warning(text);
}

}  // namespace vuz

#pragma once
// Calls into scripts from engine callbacks (physics steps, contacts, frames, tween
// completions): an error is logged with where it came from, and the host step goes on.
#include <exception>
#include <string>

#include "engine/log/log.h"
#include "lua/lua_function.h"

namespace vuz {

template <class... A>
void GuardedCall(const lua::LuaFunction& f, const char* where, const A&... args) {
  if (!f) return;
  try {
    f.Invoke(args...);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string(where) + ": " + e.what());
  }
}

}  // namespace vuz

#pragma once
// Calls into scripts made from engine callbacks (pointer events, clicks, tween completions):
// the handle is copied first, so a script that replaces or disposes the field meanwhile does
// not pull it from under the call, and an error is logged with the place it came from
// instead of stopping the engine's step.
#include <exception>
#include <string>

#include "engine/log/log.h"
#include "lua/lua_function.h"
#include "lua/object_box.h"

namespace vuz {

template <class... A>
void CallScript(lua::LuaFunction handle, const std::string& where, const A&... args) {
  if (!handle) return;
  try {
    handle.Invoke(args...);
  } catch (const std::exception& e) {
    engine::Log::Error(where + ": " + e.what());
  }
}

}  // namespace vuz

// Script face of the engine log, known to scripts as Debug.
#include <string>

#include "engine/log/log.h"
#include "lua/class_builder.h"

namespace {

// Any value, as tostring shows it.
std::string TextOf(lua_State* L) {
  // Goes through the global tostring, so a value's own __tostring is honoured.
  lua_getglobal(L, "tostring");
  lua_pushvalue(L, 1);
  lua_call(L, 1, 1);
  size_t n = 0;
  const char* s = lua_tolstring(L, -1, &n);
  // Copied before the pop, since Lua may free the string once it is off the stack. The call has
  // already removed the function and its argument, so one pop restores the stack.
  std::string text = s ? std::string(s, n) : std::string();
  lua_pop(L, 1);
  return text;
}

// The level is a template argument so that each instance is a plain function Lua can call;
// returning 0 means no results.
template <engine::LogLevel kLevel>
int Write(lua_State* L) {
  std::string text = TextOf(L);
  engine::Log::Write(kLevel, text);
  return 0;
}

}  // namespace

VUZ_LUA_BINDING(Debug) {
  lua::StaticClass("Debug")
      .Doc(
          "The log. Any value is written as tostring shows it; the log goes to stderr and, in a "
          "packed game, to the log file in the data folder.")
      .RawStatic("Log", Write<engine::LogLevel::Info>, {"any"}, "nil")
      .Params({"message"})
      .Doc("Writes an information line.")
      .RawStatic("LogWarning", Write<engine::LogLevel::Warning>, {"any"}, "nil")
      .Params({"message"})
      .Doc("Writes a warning line.")
      .RawStatic("LogError", Write<engine::LogLevel::Error>, {"any"}, "nil")
      .Params({"message"})
      .Doc("Writes an error line (with no traceback; use debug.traceback for one).");
}

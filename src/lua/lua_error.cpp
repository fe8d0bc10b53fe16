/*
 * Joins message and traceback for what() before the members move both strings away.
 */
#include "lua/lua_error.h"

namespace lua {

LuaError::LuaError(std::string message, std::string traceback)
    : std::runtime_error(traceback.empty() ? message : message + "\n" + traceback),
      message_(std::move(message)),
      traceback_(std::move(traceback)) {}

}  // namespace lua

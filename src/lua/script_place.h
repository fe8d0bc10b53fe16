#pragma once
// Where the running script is: for a host error that a script's call caused (a misspelled
// bundle name) to name the script's file and line.
#include <string>

namespace lua {

// "Logic/Menu.lua:42" for the innermost script function on the running Lua thread's stack;
// empty outside a script call.
std::string CallingScriptPlace();

}  // namespace lua

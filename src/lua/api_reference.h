#pragma once
// The script API reference and the editor stubs, made from the class registrations themselves
// so that they cannot drift from the code: a Markdown page with one table per class, and one
// annotated Lua file per class for the Lua language server.
#include <map>
#include <string>

#include "lua/class_info.h"

namespace lua {

// The reference page of every registered class, sorted by full name (the registry completed).
std::string ApiReferenceMarkdown(const ClassRegistry& registry);

// File name ("Harnwick.Foo.lua") to annotated stub text, one per registered class.
std::map<std::string, std::string> ApiLuaStubs(const ClassRegistry& registry);

}  // namespace lua

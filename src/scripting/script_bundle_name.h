#pragma once
// Which script bundle holds the scripts of a folder: the packer writes them so and the
// loader and live reload find them so. The top folder gives "lua/lua.zbund", the folder
// "Logic" gives "lua/lua_logic.zbund", "common/stdlib" gives "lua/lua_common_stdlib.zbund".
#include <string>

namespace vuz {

// The bundle path, relative to the shipped content, of a script folder given relative to the
// script root ("" for the root itself).
std::string ScriptBundleName(const std::string& folder);

}  // namespace vuz

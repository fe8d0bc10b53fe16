#pragma once
// The script bundles: every folder of the script root becomes one bundle of its scripts, each
// stored as the text asset "<file>.lua.bytes". The top folder gives "lua/lua.zbund", the
// folder "Logic" gives "lua/lua_logic.zbund", "common/stdlib" gives "lua/lua_common_stdlib.zbund".
#include <filesystem>
#include <string>
#include <vector>

namespace vuz::pack {

// The bundle path, relative to the shipped content, of a script folder given relative to the
// script root ("" for the root itself).
std::string ScriptBundleName(const std::string& folder);

// Checks that every script compiles and writes the bundles below `shipped`; returns their
// relative paths in byte order. Throws PackError.
std::vector<std::string> WriteScriptBundles(const std::filesystem::path& scriptRoot,
                                            const std::filesystem::path& shipped);

}  // namespace vuz::pack

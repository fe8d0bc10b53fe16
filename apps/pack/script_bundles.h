#pragma once
// The script bundles: every folder of the script root becomes one bundle of its scripts, each
// stored as the text asset "<file>.lua.bytes", named by ScriptBundleName.
#include <filesystem>
#include <string>
#include <vector>

#include "scripting/script_bundle_name.h"

namespace vuz::pack {

using vuz::ScriptBundleName;

// Checks that every script compiles and writes the bundles below `shipped`; returns their
// relative paths in byte order. Throws PackError.
std::vector<std::string> WriteScriptBundles(const std::filesystem::path& scriptRoot,
                                            const std::filesystem::path& shipped);

}  // namespace vuz::pack

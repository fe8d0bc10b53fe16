/*
 * Flattens a script folder path into one lower-case bundle file name.
 */
#include "scripting/script_bundle_name.h"

#include <algorithm>
#include <cctype>

namespace vuz {

std::string ScriptBundleName(const std::string& folder) {
  if (folder.empty()) return "lua/lua.zbund";
  std::string name = folder;
  // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::replace(name.begin(), name.end(), '/', '_');
  return "lua/lua_" + name + ".zbund";
}

}  // namespace vuz

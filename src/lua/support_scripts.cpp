/*
 * Finds an embedded script by a linear scan for its exact, case-sensitive name.
 */
#include "lua/support_scripts.h"

namespace lua {

std::optional<std::string_view> SupportScript(std::string_view name) {
  // Bounded by the count because a table generated without scripts still holds a placeholder
  // entry.
  for (int i = 0; i < lua_support::kScriptCount; ++i)
    if (lua_support::kScripts[i].first == name) return lua_support::kScripts[i].second;
  return std::nullopt;
}

}  // namespace lua

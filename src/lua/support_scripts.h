#pragma once
// The binding layer's own Lua scripts (src/lua/scripts), embedded at build time.
#include <optional>
#include <string_view>
#include <utility>

namespace lua_support {
extern const std::pair<std::string_view, std::string_view> kScripts[];
extern const int kScriptCount;
}  // namespace lua_support

namespace lua {

// The text of the support script `name` (file name without ".lua").
std::optional<std::string_view> SupportScript(std::string_view name);

}  // namespace lua

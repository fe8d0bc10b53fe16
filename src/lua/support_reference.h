#pragma once
// The reference part for the support scripts (value types, frame events, routine helpers),
// rendered from their hand-written editor stub: "-- ## Title" starts a section and the "--"
// lines after it are its text; "---" lines, "---@param", "---@return" and "---@field" describe
// the function or field that follows.
#include <string>
#include <string_view>

namespace lua {

std::string SupportReferenceMarkdown(std::string_view stub);

}  // namespace lua

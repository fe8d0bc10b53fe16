#pragma once
// The content format reference: the hand-written introduction followed by one table per
// registered component class, made from the engine's field codecs.
#include <string>

namespace apidoc {

// `intro` holds the marker line "<!-- component classes -->" where the tables go.
std::string ContentFormatMarkdown(const std::string& intro);

}  // namespace apidoc

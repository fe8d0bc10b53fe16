#pragma once
// Compact JSON text (no white space, members in insertion order). Invalid UTF-8 inside texts
// is replaced with U+FFFD (one per maximal ill-formed subsequence) instead of failing, since
// script texts are bytes. The text is the library's own compact form with its replacing error
// handler, written without its per-byte decoder for the common case of plain text.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class CompactJson {
 public:
  static std::string Write(const nlohmann::ordered_json& value);
  // Appends the text to `out`, whose capacity a caller can keep between texts.
  static void Append(const nlohmann::ordered_json& value, std::string& out);
};

}  // namespace engine

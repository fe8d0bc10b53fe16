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
  // Replaces what `out` holds with the text. Its length and capacity are room to write in, so
  // a string kept between texts is neither cleared nor grown again for one of the same size.
  static void WriteInto(const nlohmann::ordered_json& value, std::string& out);
};

}  // namespace engine

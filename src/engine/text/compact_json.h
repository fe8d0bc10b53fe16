#pragma once
// Compact JSON text (no white space, members in insertion order). Invalid UTF-8 inside texts
// is replaced with U+FFFD instead of failing, since script texts are bytes.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class CompactJson {
 public:
  static std::string Write(const nlohmann::ordered_json& value);
};

}  // namespace engine

#pragma once
// JSON text read for files a person writes (scenes, settings): every fault, a number too large
// for a double included, comes back as a place and a reason instead of escaping as an
// exception of the JSON library.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonTextError {
  size_t offset = 0;  // of the offending character, from 0
  std::string reason;
};

std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonTextError* error);
// The place and reason of an exception that parsing `text` raised, for callers that parse
// into another JSON type (ordered objects).
JsonTextError JsonTextErrorOf(std::string_view text, const nlohmann::json::exception& e);

}  // namespace engine

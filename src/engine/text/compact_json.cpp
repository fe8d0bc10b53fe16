/*
 * Serializes JSON on one line, leaving non-ASCII characters as unescaped UTF-8.
 */
#include "engine/text/compact_json.h"

namespace engine {

std::string CompactJson::Write(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine

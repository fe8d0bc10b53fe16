#include "engine/core/json_text.h"

#include <algorithm>

#include "engine/core/plain_json_reader.h"

namespace engine {
namespace {

// nlohmann's message without its prefix and position ("syntax error while parsing ...").
std::string Detail(const std::string& what) {
  size_t column = what.find("column ");
  size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
  if (colon != std::string::npos) return what.substr(colon + 2);
  size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

JsonTextError JsonTextErrorOf(std::string_view text, const nlohmann::json::exception& e) {
  JsonTextError error;
  std::string what = e.what();
  error.reason = Detail(what);
  if (auto* p = dynamic_cast<const nlohmann::json::parse_error*>(&e)) {
    // p->byte counts from 1 and may point one past the end.
    error.offset = std::min(p->byte == 0 ? 0 : p->byte - 1, text.size());
    return error;
  }
  // A number too large for a double: the message quotes it, which gives its place.
  size_t open = what.find('\'');
  size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
  size_t at = close == std::string::npos
                  ? std::string_view::npos
                  : text.find(std::string_view(what).substr(open + 1, close - open - 1));
  error.offset = at == std::string_view::npos ? 0 : at;
  return error;
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonTextError* error) {
  if (auto doc = PlainJsonReader::Read(text)) return doc;
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    *error = JsonTextErrorOf(text, e);
  }
  return std::nullopt;
}

}  // namespace engine

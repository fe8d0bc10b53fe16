#include "engine/core/json_text.h"

#include <algorithm>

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

std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonTextError* error) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte counts from 1 and may point one past the end.
    error->offset = std::min(e.byte == 0 ? 0 : e.byte - 1, text.size());
    error->reason = Detail(e.what());
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double: the message quotes it, which gives its place.
    std::string what = e.what();
    size_t open = what.find('\'');
    size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
    size_t at = close == std::string::npos
                    ? std::string_view::npos
                    : text.find(std::string_view(what).substr(open + 1, close - open - 1));
    error->offset = at == std::string_view::npos ? 0 : at;
    error->reason = Detail(what);
  }
  return std::nullopt;
}

}  // namespace engine

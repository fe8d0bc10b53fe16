#include "json_check.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "pack_error.h"

namespace vuz::pack {

std::string ReadFileText(const std::filesystem::path& path, const std::string& shownName) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PackError(shownName, "cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {
// nlohmann's message reads "[json.exception...] parse error at line 3, column 5: reason";
// keep only the reason, the line comes from the byte offset.
std::string ReasonOf(const nlohmann::json::parse_error& e) {
  std::string what = e.what();
  size_t column = what.find(", column ");
  size_t colon = column == std::string::npos ? what.find("parse error") : what.find(": ", column);
  if (colon != std::string::npos) {
    colon = what.find(": ", colon);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  return what;
}
}  // namespace

nlohmann::ordered_json ParseJsonText(const std::string& text, const std::string& shownName) {
  try {
    return nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    size_t end = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(end), '\n');
    throw PackError(shownName, "line " + std::to_string(line) + ": " + ReasonOf(e));
  }
}

}  // namespace vuz::pack

#include "json_check.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/json_text.h"
#include "pack_error.h"

namespace vuz::pack {

std::string ReadFileText(const std::filesystem::path& path, const std::string& shownName) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PackError(shownName, "cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

nlohmann::ordered_json ParseJsonText(const std::string& text, const std::string& shownName) {
  try {
    return nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double is not a parse_error: both are the file's fault.
    engine::JsonTextError bad = engine::JsonTextErrorOf(text, e);
    long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(bad.offset), '\n');
    throw PackError(shownName, "line " + std::to_string(line) + ": " + bad.reason);
  }
}

}  // namespace vuz::pack

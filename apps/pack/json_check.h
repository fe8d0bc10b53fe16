#pragma once
// Reads a JSON content file, turning a parse error into "line N: reason" for that file.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace vuz::pack {

std::string ReadFileText(const std::filesystem::path& path, const std::string& shownName);
// Throws PackError("<shownName>", "line N: reason") when the text is not JSON.
nlohmann::ordered_json ParseJsonText(const std::string& text, const std::string& shownName);

}  // namespace vuz::pack

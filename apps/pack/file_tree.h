#pragma once
// Sorted listings and plain file operations for the packer; everything it writes goes through
// here so the output never depends on directory iteration order.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vuz::pack {

// Regular files below `root` as relative paths with "/" separators, in byte order.
std::vector<std::string> ListFiles(const std::filesystem::path& root);
// Direct subfolders of `root`, by name in byte order.
std::vector<std::string> ListFolders(const std::filesystem::path& root);

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path, const std::string& shownName);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::filesystem::path& path, const std::string& text);

}  // namespace vuz::pack

/*
 * Lists folders and reads or writes whole files, reporting open and write failures as PackError.
 * Both listings sort their result, since the file system gives entries in no particular order. The
 * write functions create the parent folders they need, and WriteText hands its bytes to
 * WriteBytes.
 */
#include "file_tree.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "pack_error.h"

namespace fs = std::filesystem;

namespace vuz::pack {

std::vector<std::string> ListFiles(const fs::path& root) {
  std::vector<std::string> files;
  // A missing folder counts as an empty one, which lets callers treat optional content folders
  // without a check of their own.
  if (!fs::is_directory(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> ListFolders(const fs::path& root) {
  std::vector<std::string> folders;
  if (!fs::is_directory(root)) return folders;
  for (const auto& e : fs::directory_iterator(root)) {
    if (e.is_directory()) folders.push_back(e.path().filename().generic_string());
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

std::vector<uint8_t> ReadBytes(const fs::path& path, const std::string& shownName) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PackError(shownName, "cannot be read");
  // Stream buffer iterators copy raw bytes; formatted input would skip whitespace.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  // An existing file is replaced, not appended to.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw PackError(path.string(), "cannot be written");
}

void WriteText(const fs::path& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace vuz::pack

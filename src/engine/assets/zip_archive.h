#pragma once
// Read-only access to a zip archive (a file or bytes in memory) through libzip. Entry names
// are checked: an absolute name or one with a ".." step is never returned as readable.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ZipArchive {
 public:
  // nullptr (with `error` set) when the data is not a readable zip archive.
  static std::unique_ptr<ZipArchive> OpenFile(const std::string& path, std::string* error = nullptr);
  static std::unique_ptr<ZipArchive> OpenMemory(std::vector<uint8_t> bytes,
                                                std::string* error = nullptr);
  ~ZipArchive();

  std::vector<std::string> EntryNames() const;
  bool Has(const std::string& name) const;
  // The entry's bytes, or nothing when it is missing, unsafe or damaged (`error` says why).
  std::optional<std::vector<uint8_t>> Read(const std::string& name, std::string* error = nullptr) const;

  static bool IsSafeEntryName(const std::string& name);

 private:
  struct Impl;
  explicit ZipArchive(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Writes a zip archive with the entries in the given order and fixed timestamps, so the same
// input gives the same bytes.
class ZipWriter {
 public:
  void Add(std::string name, std::vector<uint8_t> bytes);
  // Returns false (with `error` set) when the archive cannot be written.
  bool Write(const std::string& path, std::string* error = nullptr) const;

 private:
  std::vector<std::pair<std::string, std::vector<uint8_t>>> entries_;
};

}  // namespace engine

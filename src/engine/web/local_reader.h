#pragma once
// Reads the bytes behind file:// and jar:file:// URLs. Keeps the last archive open, because
// the package is read entry by entry, one request per file. One thread at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/web/web_url.h"

namespace engine {

class ZipArchive;

class LocalReader {
 public:
  LocalReader();
  ~LocalReader();

  // The bytes, or nothing with `error` set (missing, unreadable, larger than `maxBytes`).
  std::optional<std::vector<uint8_t>> Read(const WebUrl& url, int64_t maxBytes, std::string* error);

 private:
  std::optional<std::vector<uint8_t>> ReadFile(const std::string& path, int64_t maxBytes,
                                               std::string* error);
  std::optional<std::vector<uint8_t>> ReadEntry(const WebUrl& url, int64_t maxBytes,
                                                std::string* error);
  const ZipArchive* OpenArchive(const std::string& path, std::string* error);

  // The open archive and what it was opened from; a changed file is opened again.
  std::unique_ptr<ZipArchive> archive_;
  std::string archivePath_;
  std::filesystem::file_time_type archiveTime_{};
  uintmax_t archiveSize_ = 0;
};

}  // namespace engine

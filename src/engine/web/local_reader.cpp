/*
 * Turns a parsed local URL into bytes: Read sends plain files to ReadFile and archive entries to
 * ReadEntry, which gets its archive from OpenArchive. The last archive stays open between calls
 * and is matched by path, modification time and size. Failures come back as an empty optional with
 * the reason in `error`.
 */
#include "engine/web/local_reader.h"

#include <fstream>

#include "engine/assets/zip_archive.h"

namespace engine {
namespace {

// The tail of a sentence: callers put the name and "is" in front, as in "a.txt is larger than the
// limit of 100 bytes".
std::string TooLarge(int64_t maxBytes) {
  return "larger than the limit of " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

LocalReader::LocalReader() = default;
LocalReader::~LocalReader() = default;

std::optional<std::vector<uint8_t>> LocalReader::Read(const WebUrl& url, int64_t maxBytes,
                                                      std::string* error) {
  if (url.kind == UrlKind::File) return ReadFile(url.path, maxBytes, error);
  if (url.kind == UrlKind::ArchiveEntry) return ReadEntry(url, maxBytes, error);
  *error = "not a local URL: " + url.text;
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> LocalReader::ReadFile(const std::string& path, int64_t maxBytes,
                                                          std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    *error = "file not found: " + path;
    return std::nullopt;
  }
  uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    *error = "cannot read " + path + ": " + ec.message();
    return std::nullopt;
  }
  // Tested before the buffer is allocated. With a limit of 100, a file of 100 bytes passes and one
  // of 101 fails; a limit of 0 or less turns the test off.
  if (maxBytes > 0 && size > static_cast<uintmax_t>(maxBytes)) {
    *error = path + " is " + TooLarge(maxBytes);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(size);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  // A file that shrank since its size was taken ends here, not as bytes padded with zeros. An
  // empty file passes and gives an empty vector, which is not the same as nothing.
  if (!in || static_cast<uintmax_t>(in.gcount()) != size) {
    *error = "cannot read " + path;
    return std::nullopt;
  }
  return bytes;
}

// The reader owns the returned archive, and the next call may replace it, so use the pointer
// before opening another.
const ZipArchive* LocalReader::OpenArchive(const std::string& path, std::string* error) {
  std::error_code ec;
  auto time = std::filesystem::last_write_time(path, ec);
  // The size is asked for only if the time was read, since a second call would overwrite the first
  // error in `ec`.
  uintmax_t size = ec ? 0 : std::filesystem::file_size(path, ec);
  if (ec) {
    archive_.reset();
    *error = "archive not found: " + path;
    return nullptr;
  }
  if (archive_ && archivePath_ == path && archiveTime_ == time && archiveSize_ == size)
    return archive_.get();
  std::string why;
  // On failure archive_ becomes null, so the next call cannot match the stale path, time and size
  // and tries to open again.
  archive_ = ZipArchive::OpenFile(path, &why);
  if (!archive_) {
    *error = "not a readable zip archive: " + path + " (" + why + ")";
    return nullptr;
  }
  archivePath_ = path;
  archiveTime_ = time;
  archiveSize_ = size;
  return archive_.get();
}

std::optional<std::vector<uint8_t>> LocalReader::ReadEntry(const WebUrl& url, int64_t maxBytes,
                                                           std::string* error) {
  const ZipArchive* archive = OpenArchive(url.path, error);
  if (!archive) return std::nullopt;
  if (!archive->Has(url.entry)) {
    *error = "no entry " + url.entry + " in " + url.path;
    return std::nullopt;
  }
  std::string why;
  auto bytes = archive->Read(url.entry, &why);
  if (!bytes) {
    *error = "cannot read entry " + url.entry + " of " + url.path + ": " + why;
    return std::nullopt;
  }
  if (maxBytes > 0 && bytes->size() > static_cast<uint64_t>(maxBytes)) {
    *error = "entry " + url.entry + " is " + TooLarge(maxBytes);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace engine

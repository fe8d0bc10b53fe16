#include "delivery/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "delivery/temporary_names.h"

namespace vuz {
namespace {

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // One call may take only part: with 10 bytes left and n = 4, the loop goes on with the last 6.
    // A result of 0 counts as failure, so the loop cannot spin.
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

}  // namespace

bool ReplaceFileDurably(const std::string& path, std::string_view bytes, std::string* error) {
  const std::string temp = path + TemporaryNames::kReplacingSuffix;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot create " + temp);
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int saved = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    saved = errno;
  }
  if (!written) {
    ::unlink(temp.c_str());
    errno = saved;
    return Fail(error, "cannot write " + temp);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return Fail(error, "cannot move " + temp + " into place");
  }
  // The rename lives in the folder: without this a power cut may still lose it.
  std::string folder = std::filesystem::path(path).parent_path().string();
  return SyncToDisk(folder.empty() ? "." : folder, error);
}

bool SyncToDisk(const std::string& path, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(error, "cannot open " + path);
  bool synced = ::fsync(fd) == 0;
  int saved = errno;
  ::close(fd);
  errno = saved;
  return synced || Fail(error, "cannot flush " + path);
}

}  // namespace vuz

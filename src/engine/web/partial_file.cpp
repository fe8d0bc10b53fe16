/*
 * Collects bytes in a temporary file and puts it in the target's place with one rename. The calls
 * go Open, then Write as often as needed, then Commit or Discard. A failing call returns false
 * with the system's reason, and Discard removes whatever file temp_ still names.
 */
#include "engine/web/partial_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {
namespace {
std::string Why(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}
}  // namespace

bool PartialFile::Open(std::string* error) {
  // Same folder as the target, so the final rename cannot cross file systems.
  std::string pattern = target_ + kMarker + "XXXXXX";
  // mkstemp writes the characters it chose over the X's, so it needs a writable, zero-terminated
  // copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = mkstemp(name.data());
  if (fd_ < 0) {
    *error = Why("cannot create", pattern);
    return false;
  }
  temp_ = name.data();
  fchmod(fd_, 0644);  // mkstemp makes it private; the target is an ordinary content file
  return true;
}

bool PartialFile::Write(const char* data, size_t size, std::string* error) {
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = Why("cannot write", temp_);
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool PartialFile::Commit(std::string* error) {
  int fd = fd_;
  // Cleared before the close, so a Discard after a failed Commit does not close the descriptor
  // again but still removes the file.
  fd_ = -1;
  if (::close(fd) != 0) {
    *error = Why("cannot write", temp_);
    return false;
  }
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    *error = Why("cannot rename " + temp_ + " to", target_);
    return false;
  }
  temp_.clear();
  return true;
}

void PartialFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace engine

#pragma once
// A file written beside its target under a temporary name and renamed over the target only
// once complete, so a failed or cancelled download never leaves a partial target behind.
#include <cstddef>
#include <string>

namespace engine {

class PartialFile {
 public:
  // The temporary file is the target's name, this marker and six random characters.
  static constexpr const char* kMarker = ".part-";

  explicit PartialFile(std::string target) : target_(std::move(target)) {}
  ~PartialFile() { Discard(); }
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  bool Open(std::string* error);
  bool Write(const char* data, size_t size, std::string* error);
  // Closes the file and renames it to the target, replacing what was there.
  bool Commit(std::string* error);
  // Closes and removes the temporary file; the target is left as it was.
  void Discard();

  const std::string& Target() const { return target_; }
  const std::string& TempPath() const { return temp_; }

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
};

}  // namespace engine

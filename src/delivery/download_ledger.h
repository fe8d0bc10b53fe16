#pragma once
// The boot manager's record of finished and failed downloads. Written by the worker's notices
// on background threads and read by the update routine on the main thread, always under its
// lock; shared with the queued callback so that a late notice never reaches a destroyed manager.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace vuz {

class DownloadLedger {
 public:
  void AddDone(const std::string& file) {
    std::lock_guard lock(mutex_);
    downloadFiles_.push_back(file);
  }
  void AddFailed(const std::string& file) {
    std::lock_guard lock(mutex_);
    failedFiles_.push_back(file);
  }
  bool IsDone(const std::string& file) const { return Contains(downloadFiles_, file); }
  bool IsFailed(const std::string& file) const { return Contains(failedFiles_, file); }
  // Before a file is fetched again, so that an earlier failure does not end the new wait.
  void Forget(const std::string& file) {
    std::lock_guard lock(mutex_);
    std::erase(downloadFiles_, file);
    std::erase(failedFiles_, file);
  }
  std::vector<std::string> DownloadFiles() const {
    std::lock_guard lock(mutex_);
    return downloadFiles_;
  }

 private:
  bool Contains(const std::vector<std::string>& v, const std::string& file) const {
    std::lock_guard lock(mutex_);
    return std::find(v.begin(), v.end(), file) != v.end();
  }

  mutable std::mutex mutex_;
  std::vector<std::string> downloadFiles_;
  std::vector<std::string> failedFiles_;
};

}  // namespace vuz

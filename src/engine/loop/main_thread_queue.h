#pragma once
// Work that background threads hand to the main thread; drained once per frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  void Post(std::function<void()> work);
  // Runs everything posted so far, in order; work posted meanwhile waits for the next drain.
  size_t Drain();
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine

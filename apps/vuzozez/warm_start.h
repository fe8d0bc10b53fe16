#pragma once
// Work that nearly every run needs within its first second, done on a worker thread so that
// the main thread later finds it done instead of stalling a frame: OpenSSL's cipher set-up
// (the start report's seal, during the boot) at once, and the media library (the menu's first
// sound) once the boot is over, since loading it beside the boot slows the boot down (both
// map pages and take the loader's locks). Whoever needs either first still waits for it.
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vuz {

class WarmStart {
 public:
  WarmStart();
  ~WarmStart();  // joins; the media library is not loaded when it was not asked for yet
  WarmStart(const WarmStart&) = delete;
  WarmStart& operator=(const WarmStart&) = delete;

  // Loads the media library on the worker (once; later calls cost a test of a flag).
  void LoadMediaSoon();

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool media_ = false, stopping_ = false;
  bool mediaAsked_ = false;  // main thread only
  std::thread worker_;
};

}  // namespace vuz

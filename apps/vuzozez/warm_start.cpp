/*
 * Prepares the cipher on a worker, which then sleeps until LoadMediaSoon or the destructor sets a
 * flag and notifies it.
 */
#include "warm_start.h"

#include "engine/crypto/aes_cipher.h"
#include "engine/media/media_module.h"

namespace vuz {

WarmStart::WarmStart()
    : worker_([this] {
        engine::AesCipher::Prepare();
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return media_ || stopping_; });
        // Stopping wins when both flags are set, so a quick exit skips the media load.
        if (stopping_) return;
        lock.unlock();
        engine::MediaModule::Get(nullptr);
      }) {}

WarmStart::~WarmStart() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void WarmStart::LoadMediaSoon() {
  if (mediaAsked_) return;
  mediaAsked_ = true;
  {
    std::lock_guard lock(mutex_);
    media_ = true;
  }
  wake_.notify_one();
}

}  // namespace vuz

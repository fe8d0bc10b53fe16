#include "sdk/ads/ad_sdk.h"

#include <mutex>

#include "engine/log/log.h"

namespace vuz {
namespace {

struct Record {
  std::mutex mutex;
  int inits = 0;
  std::string appKey;
  std::vector<bool> pauses;
};

Record& R() {
  static Record r;
  return r;
}

}  // namespace

void AdSdk::Init(const std::string& appKey) {
  {
    std::lock_guard lock(R().mutex);
    ++R().inits;
    R().appKey = appKey;
  }
  engine::Log::Info("ad SDK started");
}

void AdSdk::OnApplicationPause(bool isPaused) {
  std::lock_guard lock(R().mutex);
  R().pauses.push_back(isPaused);
}

int AdSdk::InitCount() {
  std::lock_guard lock(R().mutex);
  return R().inits;
}

std::string AdSdk::LastAppKey() {
  std::lock_guard lock(R().mutex);
  return R().appKey;
}

std::vector<bool> AdSdk::PauseNotices() {
  std::lock_guard lock(R().mutex);
  return R().pauses;
}

void AdSdk::ResetRecord() {
  std::lock_guard lock(R().mutex);
  R().inits = 0;
  R().appKey.clear();
  R().pauses.clear();
}

}  // namespace vuz

#include "sdk/social/social_sdk.h"

#include <atomic>

#include "engine/log/log.h"

namespace vuz {
namespace {
std::atomic<int> g_inits{0};
}  // namespace

void SocialSdk::Init() {
  ++g_inits;
  engine::Log::Info("social SDK started");
}

int SocialSdk::InitCount() {
  return g_inits;
}
void SocialSdk::ResetRecord() {
  g_inits = 0;
}

}  // namespace vuz

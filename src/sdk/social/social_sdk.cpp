/*
 * Counts starts and activations, and completes each start through the main-thread queue. Init
 * notes the generation at its call and the queued step compares it, so a ResetRecord in between
 * cancels the completion.
 */
#include "sdk/social/social_sdk.h"

#include <atomic>

#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace vuz {
namespace {
std::atomic<int> g_inits{0};
std::atomic<int> g_activations{0};
std::atomic<bool> g_initialized{false};
std::atomic<unsigned> g_generation{0};
}  // namespace

bool SocialSdk::IsInitialized() {
  return g_initialized;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
  // Counted before the engine check, so a dropped start still shows in InitCount().
  ++g_inits;
  engine::Log::Info("social SDK starting");
  if (!engine::Engine::HasCurrent()) {
    engine::Log::Error("social SDK: no running engine; initialisation dropped");
    return;
  }
  unsigned generation = g_generation;
  engine::Engine::Current().Queue().Post([generation, done = std::move(onInitComplete)] {
    if (generation != g_generation) return;
    // Set before the callback, which can then rely on IsInitialized().
    g_initialized = true;
    if (done) done();
  });
}

void SocialSdk::ActivateApp() {
  ++g_activations;
}

std::string SocialSdk::AppId() {
  return "vuzozez-social-app";
}

int SocialSdk::InitCount() {
  return g_inits;
}

int SocialSdk::ActivationCount() {
  return g_activations;
}

void SocialSdk::ResetRecord() {
  g_inits = 0;
  g_activations = 0;
  g_initialized = false;
  ++g_generation;
}

}  // namespace vuz

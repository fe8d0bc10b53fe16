#include "engine/loop/engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <exception>
#include <string>

#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/profile/frame_profile.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

// By id: a pause handler may destroy or create objects.
void SendPause(ObjectId id, bool paused) {
  auto* go = static_cast<SceneObject*>(Object::Resolve(id));
  if (!go || !go->ActiveInHierarchy()) return;
  // Both lists are filled before any handler runs, so a handler may change the components or
  // children without upsetting the loops.
  std::vector<ObjectId> comps, kids;
  for (auto& c : go->Components()) comps.push_back(c->Id());
  for (auto& ch : go->Children()) kids.push_back(ch->Id());
  for (ObjectId cid : comps) {
    auto* c = static_cast<Component*>(Object::Resolve(cid));
    if (c && c->IsActiveAndEnabled())
      Lifecycle::Guarded(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
  for (ObjectId kid : kids) SendPause(kid, paused);
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(options) {
  time_.frameDelta = options.frameDelta;
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  // Everything in the scene is destroyed while this engine is still current.
  while (!scene_.Roots().empty()) {
    SceneObject* last = scene_.Roots().back().get();
    DestroyImmediate(last);
    // A root that would not go (a destroy callback failed half way) is dropped as it is.
    if (!scene_.Roots().empty() && scene_.Roots().back().get() == last) scene_.ReleaseRoot(last);
  }
  g_current = previous_;
}

Engine& Engine::Current() {
  assert(g_current && "no engine is running");
  return *g_current;
}

bool Engine::HasCurrent() {
  return g_current != nullptr;
}

int Engine::AddHook(Phase phase, std::function<void()> hook) {
  hooks_.push_back(std::make_unique<Hook>(Hook{nextHook_, phase, std::move(hook)}));
  return nextHook_++;
}

void Engine::RemoveHook(int id) {
  // Only marked at first: a hook may be removing itself, and erasing it would destroy the function
  // being executed. The erase waits until no RunHooks call is active.
  for (auto& h : hooks_)
    if (h->id == id) h->removed = true;
  if (runningHooks_ == 0)
    std::erase_if(hooks_, [](const std::unique_ptr<Hook>& h) { return h->removed; });
}

void Engine::RunHooks(Phase phase) {
  // A count, not a flag, because a hook may run hooks again; only the outermost call erases.
  ++runningHooks_;
  size_t n = hooks_.size();  // hooks added meanwhile run from the next pass
  for (size_t i = 0; i < n; ++i) {
    Hook* h = hooks_[i].get();
    if (h->phase != phase || h->removed) continue;
    try {
      h->fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("engine hook failed: ") + e.what());
    }
  }
  if (--runningHooks_ == 0)
    std::erase_if(hooks_, [](const std::unique_ptr<Hook>& h) { return h->removed; });
}

void Engine::RunFrame() {
  // The game opens the frame itself when it adds phases of its own around this one.
  bool opened = profile_ && profile_->BeginFrame(time_.frameCount + 1);
  Loop::RunFrame(*this);
  if (opened) profile_->EndFrame();
}

void Engine::RunFrames(int n) {
  for (int i = 0; i < n && !quit_; ++i) RunFrame();
}

void Engine::RunSeconds(double seconds) {
  double elapsed = 0;
  // The 1e-9 absorbs rounding: without it, a sum of 1/60 steps landing just under the target would
  // cost an extra frame.
  while (elapsed < seconds - 1e-9 && !quit_) {
    RunFrame();
    elapsed += time_.deltaTime > 0 ? time_.deltaTime : time_.unscaledDeltaTime;
  }
}

void Engine::SetPaused(bool paused) {
  // Handlers hear only real changes; setting the same state twice sends nothing.
  if (paused_ == paused) return;
  paused_ = paused;
  std::vector<ObjectId> roots;
  for (auto& r : scene_.Roots()) roots.push_back(r->Id());
  for (ObjectId id : roots) SendPause(id, paused);
}

void Engine::DeferDestroy(Object* object) {
  // Only the id is kept, so no dangling pointer remains if the object goes before the flush.
  if (object) pendingDestroy_.push_back(object->Id());
}

void Engine::FlushDestroyed() {
  // Destruction may queue more (OnDestroy handlers destroying others); those go too.
  while (!pendingDestroy_.empty()) {
    std::vector<ObjectId> ids;
    // Swapped out first, so ids queued during the batch land in an empty list for the next round.
    ids.swap(pendingDestroy_);
    Destruction::Batch(ids);
  }
}

}  // namespace engine

#include "engine/loop/engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/loop/loop.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

void SendPause(SceneObject& go, bool paused) {
  if (!go.ActiveInHierarchy()) return;
  for (auto& c : go.Components())
    if (c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
  for (size_t i = 0; i < go.Children().size(); ++i) SendPause(*go.Children()[i], paused);
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(options) {
  time_.frameDelta = options.frameDelta;
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  // Everything in the scene is destroyed while this engine is still current.
  while (!scene_.Roots().empty()) DestroyImmediate(scene_.Roots().back().get());
  g_current = previous_;
}

Engine& Engine::Current() {
  assert(g_current && "no engine is running");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

int Engine::AddHook(Phase phase, std::function<void()> hook) {
  hooks_.push_back({nextHook_, phase, std::move(hook)});
  return nextHook_++;
}

void Engine::RemoveHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
               hooks_.end());
}

void Engine::RunHooks(Phase phase) {
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].phase == phase) hooks_[i].fn();
}

void Engine::RunFrame() { Loop::RunFrame(*this); }

void Engine::RunFrames(int n) {
  for (int i = 0; i < n && !quit_; ++i) RunFrame();
}

void Engine::RunSeconds(double seconds) {
  double end = time_.time + seconds - 1e-9;
  while (time_.time < end && !quit_) RunFrame();
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  for (size_t i = 0; i < scene_.Roots().size(); ++i) SendPause(*scene_.Roots()[i], paused);
}

void Engine::DeferDestroy(Object* object) {
  if (object) pendingDestroy_.push_back(object->Id());
}

void Engine::FlushDestroyed() {
  // Destruction may queue more (OnDestroy handlers destroying others); those go too.
  while (!pendingDestroy_.empty()) {
    std::vector<ObjectId> ids;
    ids.swap(pendingDestroy_);
    for (ObjectId id : ids)
      if (Object* o = Object::Resolve(id)) Destruction::Now(o);
  }
}

}  // namespace engine

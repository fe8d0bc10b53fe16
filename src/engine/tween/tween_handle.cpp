/*
 * Forwards each call on a handle to the current engine's tween manager, passing only the stored
 * id. The manager is looked up afresh on every call, so a handle holds no pointer that could
 * dangle. Setters return the handle even when nothing changed, so a chain carries on.
 */
#include "engine/tween/tween_handle.h"

#include "engine/loop/engine.h"

namespace engine {
namespace {
// No engine, no tweens: a handle outliving its engine changes nothing.
TweenManager* Manager() {
  // Checked first because TweenManager::Current() itself goes through Engine::Current().
  return Engine::HasCurrent() ? &TweenManager::Current() : nullptr;
}
}  // namespace

bool TweenHandle::IsActive() const {
  auto* m = Manager();
  return m && m->IsActive(id_);
}

TweenHandle& TweenHandle::SetEase(Ease ease, float overshoot) {
  if (auto* m = Manager()) m->SetEase(id_, ease, overshoot);
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto* m = Manager()) m->SetDelay(id_, seconds);
  return *this;
}

TweenHandle& TweenHandle::SetSnapping(bool snapping) {
  if (auto* m = Manager()) m->SetSnapping(id_, snapping);
  return *this;
}

TweenHandle& TweenHandle::SetIndependentUpdate(bool independent) {
  if (auto* m = Manager()) m->SetIndependentUpdate(id_, independent);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> completion) {
  if (auto* m = Manager()) m->OnComplete(id_, std::move(completion));
  return *this;
}

// With `complete`, the completion runs before this call returns.
void TweenHandle::Kill(bool complete) {
  if (auto* m = Manager()) m->KillTween(id_, complete);
}

}  // namespace engine

#pragma once
// A script- and host-held name of one tween, with the chained settings:
//   Tweens::LocalMove(t, {0, 400, 0}, 1).SetEase(Ease::InQuad).SetDelay(0.5).OnComplete(f);
// A handle to a finished or killed tween changes nothing.
#include <functional>

#include "engine/tween/tween_manager.h"

namespace engine {

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(TweenId id) : id_(id) {}

  TweenId Id() const { return id_; }
  bool IsActive() const;
  TweenHandle& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetSnapping(bool snapping);
  TweenHandle& SetIndependentUpdate(bool independent);
  TweenHandle& OnComplete(std::function<void()> completion);
  void Kill(bool complete = false);

 private:
  TweenId id_ = 0;
};

}  // namespace engine

/*
 * Turns typed calls on transforms, images and texts into tweens of the current engine's manager.
 * Each starter packs its end value into four floats with the matching V overload and passes it
 * with a property to Begin, which starts the tween and wraps its id in a handle. The kill calls go
 * straight to the same manager.
 */
#include "engine/tween/tweens.h"

#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

TweenHandle Begin(Object& target, TweenProperty p, TweenValue to, float duration,
                  bool snapping = false) {
  TweenHandle h(TweenManager::Current().Start(target, p, to, duration));
  // Start has no parameter for snapping, so it is set through the handle once the tween has an id.
  if (snapping) h.SetSnapping(true);
  return h;
}
TweenValue V(Vec3 v) {
  return {v.x, v.y, v.z, 0};
}
// One number goes in slot 0, where the single-axis and alpha properties look for it: V(0.5f) gives
// {0.5, 0, 0, 0}.
TweenValue V(float x) {
  return {x, 0, 0, 0};
}
TweenValue V(Color c) {
  return {c.r, c.g, c.b, c.a};
}

}  // namespace

TweenHandle Tweens::LocalMove(Transform& t, Vec3 to, float d, bool snap) {
  return Begin(t, TweenProperty::LocalPosition, V(to), d, snap);
}
TweenHandle Tweens::LocalMoveX(Transform& t, float to, float d, bool snap) {
  return Begin(t, TweenProperty::LocalPositionX, V(to), d, snap);
}
TweenHandle Tweens::LocalMoveY(Transform& t, float to, float d, bool snap) {
  return Begin(t, TweenProperty::LocalPositionY, V(to), d, snap);
}
TweenHandle Tweens::Move(Transform& t, Vec3 to, float d, bool snap) {
  return Begin(t, TweenProperty::Position, V(to), d, snap);
}
TweenHandle Tweens::MoveX(Transform& t, float to, float d, bool snap) {
  return Begin(t, TweenProperty::PositionX, V(to), d, snap);
}
TweenHandle Tweens::MoveY(Transform& t, float to, float d, bool snap) {
  return Begin(t, TweenProperty::PositionY, V(to), d, snap);
}
TweenHandle Tweens::Scale(Transform& t, Vec3 to, float d) {
  return Begin(t, TweenProperty::LocalScale, V(to), d);
}
TweenHandle Tweens::Colour(Image& i, Color to, float d) {
  return Begin(i, TweenProperty::ImageColor, V(to), d);
}
TweenHandle Tweens::Colour(Text& t, Color to, float d) {
  return Begin(t, TweenProperty::TextColor, V(to), d);
}
// Drives alpha alone, while Colour on the same image also writes alpha as its fourth channel.
TweenHandle Tweens::Fade(Image& i, float a, float d) {
  return Begin(i, TweenProperty::ImageAlpha, V(a), d);
}
TweenHandle Tweens::Fade(Text& t, float a, float d) {
  return Begin(t, TweenProperty::TextAlpha, V(a), d);
}

int Tweens::Kill(const Object& target, bool complete) {
  return TweenManager::Current().Kill(target, complete);
}
int Tweens::KillObject(const SceneObject& object, bool complete) {
  return TweenManager::Current().KillObject(object, complete);
}

}  // namespace engine

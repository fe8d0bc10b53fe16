/*
 * Declares static calls that keep no state of their own; each starter returns a handle through
 * which the new tween can be set up further.
 */
#pragma once
// Starting tweens on transforms, images and texts (default ease out-quad, no delay).
#include "engine/math/vec.h"
#include "engine/tween/tween_handle.h"

namespace engine {

// Declarations are enough for the references below, but a caller passing a Transform to Kill needs
// its full definition for the conversion to Object.
class Transform;
class Image;
class Text;
class Object;
class SceneObject;

class Tweens {
 public:
  static TweenHandle LocalMove(Transform& t, Vec3 to, float duration, bool snapping = false);
  static TweenHandle LocalMoveX(Transform& t, float to, float duration, bool snapping = false);
  static TweenHandle LocalMoveY(Transform& t, float to, float duration, bool snapping = false);
  static TweenHandle Move(Transform& t, Vec3 to, float duration, bool snapping = false);
  static TweenHandle MoveX(Transform& t, float to, float duration, bool snapping = false);
  static TweenHandle MoveY(Transform& t, float to, float duration, bool snapping = false);
  static TweenHandle Scale(Transform& t, Vec3 to, float duration);
  static TweenHandle Colour(Image& i, Color to, float duration);
  static TweenHandle Colour(Text& t, Color to, float duration);
  static TweenHandle Fade(Image& i, float alpha, float duration);
  static TweenHandle Fade(Text& t, float alpha, float duration);

  // `complete` is off by default, so a plain kill does not ask for the jump to the end value.
  static int Kill(const Object& target, bool complete = false);
  static int KillObject(const SceneObject& object, bool complete = false);
};

}  // namespace engine

/*
 * Carries values between a tween's four floats and the component property they drive. Reading and
 * writing branch the same way: colour and alpha properties go through ColorOf, the others need the
 * object to be a Transform. When the object is of another class, both return false and leave the
 * object and the output as they were. A property of one number keeps it in slot 0, whichever axis
 * or channel it drives.
 */
#include "engine/tween/tween_property.h"

#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

TweenValue FromVec(Vec3 v) {
  return {v.x, v.y, v.z, 0};
}
Vec3 ToVec(const TweenValue& v) {
  return {v[0], v[1], v[2]};
}
TweenValue FromColor(Color c) {
  return {c.r, c.g, c.b, c.a};
}
Color ToColor(const TweenValue& v) {
  return {v[0], v[1], v[2], v[3]};
}
// Colours are kept as given (targets above 1 are allowed); only drawing clamps them.
Color* ColorOf(Object& o, TweenProperty p) {
  // Whatever is not an image property is taken for a text one, so callers pass only the four
  // colour and alpha properties.
  bool image = p == TweenProperty::ImageColor || p == TweenProperty::ImageAlpha;
  if (image) {
    auto* i = dynamic_cast<Image*>(&o);
    return i ? &i->color : nullptr;
  }
  auto* t = dynamic_cast<Text*>(&o);
  return t ? &t->color : nullptr;
}

}  // namespace

// Counts the leading slots in use. Vectors reach the default, so a property added without a case
// here counts as three wide.
int TweenPropertyWidth(TweenProperty p) {
  switch (p) {
    case TweenProperty::LocalPositionX:
    case TweenProperty::LocalPositionY:
    case TweenProperty::PositionX:
    case TweenProperty::PositionY:
    case TweenProperty::ImageAlpha:
    case TweenProperty::TextAlpha:
      return 1;
    case TweenProperty::ImageColor:
    case TweenProperty::TextColor:
      return 4;
    default:
      return 3;
  }
}

bool ReadTweenProperty(Object& o, TweenProperty p, TweenValue& out) {
  switch (p) {
    case TweenProperty::ImageColor:
    case TweenProperty::TextColor:
      if (Color* c = ColorOf(o, p)) return out = FromColor(*c), true;
      return false;
    case TweenProperty::ImageAlpha:
    case TweenProperty::TextAlpha:
      // Alpha sits in slot 0, not in slot 3 as in a full colour; the write below reads it from the
      // same slot.
      if (Color* c = ColorOf(o, p)) return out = {c->a, 0, 0, 0}, true;
      return false;
    default:
      break;
  }
  auto* t = dynamic_cast<Transform*>(&o);
  if (!t) return false;
  switch (p) {
    case TweenProperty::LocalPosition:
      out = FromVec(t->LocalPosition());
      break;
    case TweenProperty::LocalPositionX:
      out = {t->LocalPosition().x, 0, 0, 0};
      break;
    case TweenProperty::LocalPositionY:
      out = {t->LocalPosition().y, 0, 0, 0};
      break;
    case TweenProperty::Position:
      out = FromVec(t->Position());
      break;
    case TweenProperty::PositionX:
      out = {t->Position().x, 0, 0, 0};
      break;
    case TweenProperty::PositionY:
      out = {t->Position().y, 0, 0, 0};
      break;
    default:
      // Only LocalScale gets this far, since the colour cases have returned or failed above.
      out = FromVec(t->LocalScale());
      break;
  }
  return true;
}

bool WriteTweenProperty(Object& o, TweenProperty p, const TweenValue& v) {
  switch (p) {
    case TweenProperty::ImageColor:
    case TweenProperty::TextColor:
      if (Color* c = ColorOf(o, p)) return *c = ToColor(v), true;
      return false;
    case TweenProperty::ImageAlpha:
    case TweenProperty::TextAlpha:
      // Red, green and blue keep what they hold, so a fade does not disturb the tint.
      if (Color* c = ColorOf(o, p)) return c->a = v[0], true;
      return false;
    default:
      break;
  }
  auto* t = dynamic_cast<Transform*>(&o);
  if (!t) return false;
  switch (p) {
    case TweenProperty::LocalPosition:
      t->SetLocalPosition(ToVec(v));
      break;
    case TweenProperty::LocalPositionX: {
      // The other axes are read afresh at each write, so X and Y tweens can run together on one
      // transform. Writing 5 to (1, 2, 3) gives (5, 2, 3).
      Vec3 l = t->LocalPosition();
      t->SetLocalPosition({v[0], l.y, l.z});
      break;
    }
    case TweenProperty::LocalPositionY: {
      Vec3 l = t->LocalPosition();
      t->SetLocalPosition({l.x, v[0], l.z});
      break;
    }
    case TweenProperty::Position:
      t->SetPosition(ToVec(v));
      break;
    case TweenProperty::PositionX: {
      Vec3 w = t->Position();
      t->SetPosition({v[0], w.y, w.z});
      break;
    }
    case TweenProperty::PositionY: {
      Vec3 w = t->Position();
      t->SetPosition({w.x, v[0], w.z});
      break;
    }
    default:
      t->SetLocalScale(ToVec(v));
      break;
  }
  return true;
}

}  // namespace engine

// Script face of tweens: starters on transforms, images and texts, the chained tween object,
// the eases as constants and the kill operations.
#include <memory>
#include <optional>

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "lua/class_builder.h"
#include "lua/converter.h"
#include "lua/lua_function.h"
#include "lua/math_converters.h"
#include "lua/object_box.h"

namespace {

using engine::Ease;
using engine::Image;
using engine::Text;
using engine::Transform;
using engine::TweenHandle;
using engine::Tweens;
using TweenRef = std::shared_ptr<TweenHandle>;

// Every starter in this binding passes its result through here. A handle with id 0 becomes a null
// pointer, so no Tweener object is ever made around it; any other handle is copied into shared
// storage that the script object can hold. A new starter should do the same.
TweenRef Wrap(TweenHandle h) {
  return h.Id() ? std::make_shared<TweenHandle>(h) : nullptr;
}

// The script hands over a plain integer, and the cast alone would accept any number. The check
// comes first, so an unknown value throws before SetEase is called and the tween keeps the curve
// it had.
Ease CheckEase(int value) {
  if (!engine::IsKnownEase(value)) throw lua::ConversionError("Tweener.SetEase: unknown ease");
  return static_cast<Ease>(value);
}

// A number scales all three axes alike.
engine::Vec3 ScaleOf(lua_State* L, int i) {
  // The test is on the exact Lua type, so a numeric string such as "2" does not count as a number
  // and goes to the Vec3 converter below. The number 2 gives {2, 2, 2}.
  if (lua_type(L, i) == LUA_TNUMBER) {
    float s = float(lua_tonumber(L, i));
    return {s, s, s};
  }
  return lua::Converter<engine::Vec3>::Check(L, i);
}

// Written against the raw Lua stack because argument 2 may be a number or a vector, which one
// typed parameter can't express. All three arguments are checked before the tween starts, so a bad
// duration leaves no tween running.
int TweenScale(lua_State* L) {
  Transform* t = lua::CheckObject<Transform>(L, 1);
  engine::Vec3 to = ScaleOf(L, 2);
  float d = lua::Converter<float>::Check(L, 3);
  lua::Converter<TweenRef>::Push(L, Wrap(Tweens::Scale(*t, to, d)));
  // Tells Lua that one value, the one just pushed, is the result.
  return 1;
}

}  // namespace

// Params, TypeOf and Doc describe the method named just before them, so a new method goes between
// whole groups, not inside one. The names in Params leave out the receiver and follow the order of
// the remaining lambda arguments.
VUZ_LUA_BINDING(Tween) {
  lua::Class<TweenHandle>("Tweener")
      .Doc(
          "A running tween. Its setters change it in place and return it, so calls chain: "
          "`t:TweenMove(to, 0.3):SetEase(Ease.OutBack):OnComplete(f)`. A tween ends with its "
          "target.")
      .Method("SetEase",
              [](TweenHandle& h, int ease, std::optional<float> overshoot) {
                // Leaving out overshoot passes the default again rather than keeping an earlier
                // one: SetEase(Ease.OutBack, 3) followed by SetEase(Ease.InBack) sends 3 first and
                // then kDefaultOvershoot.
                h.SetEase(CheckEase(ease), overshoot.value_or(engine::kDefaultOvershoot));
                // Each setter returns a new shared pointer to a copy of the handle, taken after
                // the change. The links of a chain are therefore separate handle objects, and
                // comparing their pointers does not tell whether they drive the same tween.
                return std::make_shared<TweenHandle>(h);
              })
      .Params({"ease", "overshoot"})
      .Doc(
          "Sets the easing curve (an Ease value); overshoot shapes the Back eases (default "
          "1.70158). An unknown ease raises an error.")
      .TypeOf("ease", "Ease|integer")
      .Method("SetDelay",
              [](TweenHandle& h, float d) { return std::make_shared<TweenHandle>(h.SetDelay(d)); })
      .Params({"delay"})
      .Doc("Waits `delay` seconds of game time before the tween starts.")
      .Method("SetSnapping", [](TweenHandle& h,
                                bool s) { return std::make_shared<TweenHandle>(h.SetSnapping(s)); })
      .Params({"snapping"})
      .Doc("Rounds the moved values to whole units while true.")
      .Method("SetUpdate",
              [](TweenHandle& h, bool independent) {
                return std::make_shared<TweenHandle>(h.SetIndependentUpdate(independent));
              })
      .Params({"isIndependentUpdate"})
      .Doc("true: the tween runs on unscaled time, so it plays while Time.timeScale is 0 (a "
           "paused application still stops it); false: on game time, as by default.")
      .Method("OnComplete",
              [](TweenHandle& h, std::function<void()> f) {
                // The callback arrives by value and is moved on, which spares a second copy of the
                // std::function and whatever it holds.
                return std::make_shared<TweenHandle>(h.OnComplete(std::move(f)));
              })
      .Params({"action"})
      .Doc("Calls `action()` once when the tween ends normally (or is killed with complete=true).")
      .Method("Kill", [](TweenHandle& h, std::optional<bool> c) { h.Kill(c.value_or(false)); })
      .Params({"complete"})
      .Doc("Ends the tween now; complete=true first jumps to the end value and calls OnComplete.")
      .Method("IsActive", &TweenHandle::IsActive)
      .Doc("Whether the tween still runs (false once ended or killed).");

  // The move starters share one shape: an omitted snapping counts as false, and the result goes
  // through Wrap. They differ in the space they work in (local or world) and in whether they take
  // a whole vector or one axis.
  lua::Class<Transform>("Transform")
      .Method("TweenLocalMove",
              [](Transform& t, engine::Vec3 to, float d, std::optional<bool> snap) {
                return Wrap(Tweens::LocalMove(t, to, d, snap.value_or(false)));
              })
      .Params({"to", "duration", "snapping"})
      .Doc(
          "Moves localPosition to `to` over `duration` seconds of game time; returns the Tweener. "
          "snapping rounds to whole units.")
      .Method("TweenLocalMoveX",
              [](Transform& t, float to, float d, std::optional<bool> snap) {
                // Only a single float is passed on, so the call carries no target for y or z. That
                // lets script drive x and y with separate tweens, each with its own duration and
                // ease.
                return Wrap(Tweens::LocalMoveX(t, to, d, snap.value_or(false)));
              })
      .Params({"to", "duration", "snapping"})
      .Doc("Moves localPosition.x to `to` over `duration` seconds.")
      .Method("TweenLocalMoveY",
              [](Transform& t, float to, float d, std::optional<bool> snap) {
                return Wrap(Tweens::LocalMoveY(t, to, d, snap.value_or(false)));
              })
      .Params({"to", "duration", "snapping"})
      .Doc("Moves localPosition.y to `to` over `duration` seconds.")
      .Method("TweenMove",
              [](Transform& t, engine::Vec3 to, float d, std::optional<bool> snap) {
                // The target here is a world position. For a transform under a parent the same
                // numbers generally mean another place than in TweenLocalMove, so the two are not
                // interchangeable.
                return Wrap(Tweens::Move(t, to, d, snap.value_or(false)));
              })
      .Params({"to", "duration", "snapping"})
      .Doc("Moves the world position to `to` over `duration` seconds.")
      .Method("TweenMoveX",
              [](Transform& t, float to, float d, std::optional<bool> snap) {
                return Wrap(Tweens::MoveX(t, to, d, snap.value_or(false)));
              })
      .Params({"to", "duration", "snapping"})
      .Doc("Moves the world position's x to `to` over `duration` seconds.")
      .Method("TweenMoveY",
              [](Transform& t, float to, float d, std::optional<bool> snap) {
                return Wrap(Tweens::MoveY(t, to, d, snap.value_or(false)));
              })
      .Params({"to", "duration", "snapping"})
      .Doc("Moves the world position's y to `to` over `duration` seconds.")
      .RawMethod("TweenScale", TweenScale, {"Vector3|number", "number"}, "Tweener")
      .Params({"to", "duration"})
      .Doc("Scales localScale to `to` (a number scales all axes alike) over `duration` seconds.")
      .Method(
          "KillTweens",
          [](Transform& t, std::optional<bool> c) { return Tweens::Kill(t, c.value_or(false)); })
      .Params({"complete"})
      .Doc(
          "Ends every tween of this transform; complete=true jumps each to its end first. Returns "
          "how many.");

  // Images and texts get their base from their own registration.
  lua::Class<Image>("Image")
      .Method("TweenColor",
              [](Image& i, engine::Color to, float d) { return Wrap(Tweens::Colour(i, to, d)); })
      .Params({"to", "duration"})
      .Doc("Changes the image's colour to `to` over `duration` seconds.")
      .Method("TweenFade", [](Image& i, float a, float d) { return Wrap(Tweens::Fade(i, a, d)); })
      .Params({"alpha", "duration"})
      .Doc("Changes the image's alpha to `alpha` (0 to 1) over `duration` seconds.")
      .Method("KillTweens",
              [](Image& i, std::optional<bool> c) { return Tweens::Kill(i, c.value_or(false)); })
      .Params({"complete"})
      .Doc("Ends every tween of this image; returns how many.");

  // The same three methods as for images, repeated because each lambda must name its own component
  // type. KillTweens passes the text component itself as the target, not the transform beside it,
  // so a script that also started a move has to call KillTweens on the transform too.
  lua::Class<Text>("Text")
      .Method("TweenColor",
              [](Text& t, engine::Color to, float d) { return Wrap(Tweens::Colour(t, to, d)); })
      .Params({"to", "duration"})
      .Doc("Changes the text's colour to `to` over `duration` seconds.")
      .Method("TweenFade", [](Text& t, float a, float d) { return Wrap(Tweens::Fade(t, a, d)); })
      .Params({"alpha", "duration"})
      .Doc("Changes the text's alpha to `alpha` (0 to 1) over `duration` seconds.")
      .Method("KillTweens",
              [](Text& t, std::optional<bool> c) { return Tweens::Kill(t, c.value_or(false)); })
      .Params({"complete"})
      .Doc("Ends every tween of this text; returns how many.");

  // These functions have no receiver. Kill takes its target as an ordinary argument, which is why
  // it accepts any engine object, while the KillTweens methods above are bound to one class each.
  lua::StaticClass("Tweens")
      .Doc("Tweens of any target.")
      .Static("Kill",
              [](engine::Object* target, std::optional<bool> c) {
                // The target is a pointer and may be null, so it is tested before it is
                // dereferenced; a null target ends nothing and reports 0.
                return target ? Tweens::Kill(*target, c.value_or(false)) : 0;
              })
      .Params({"target", "complete"})
      .Doc(
          "Ends every tween of `target` (nil: none); complete=true jumps each to its end first. "
          "Returns how many.")
      .Static("KillAll",
              [](std::optional<bool> c) {
                // No target is involved: the call goes straight to the current manager. An omitted
                // flag counts as false, as in the other kill functions, so the tweens end where
                // they are.
                return engine::TweenManager::Current().KillAll(c.value_or(false));
              })
      .Params({"complete"})
      .Doc("Ends every tween in the game; returns how many.");

  // These numbers must equal the values of engine::Ease, because CheckEase casts the script's
  // integer straight to that enum: Ease.OutBack sends 27 and becomes the enum value 27. Nothing
  // here ties the two together at compile time. The numbers jump from 7 to 26, so a new constant
  // takes its number from the enum, not from the next free place in this list.
  lua::StaticClass("Ease")
      .Doc("Easing curves for Tweener:SetEase; Unset uses the default (OutQuad).")
      .Constant("Unset", 0)
      .Constant("Linear", 1)
      .Constant("InSine", 2)
      .Constant("OutSine", 3)
      .Constant("InOutSine", 4)
      .Constant("InQuad", 5)
      .Constant("OutQuad", 6)
      .Constant("InOutQuad", 7)
      .Constant("InBack", 26)
      .Constant("OutBack", 27)
      .Constant("InOutBack", 28);
}

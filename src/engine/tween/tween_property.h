#pragma once
// What a tween drives: a value of up to four floats read from and written to one component.
#include <array>

#include "engine/core/object.h"

namespace engine {

enum class TweenProperty {
  LocalPosition,
  LocalPositionX,
  LocalPositionY,
  Position,
  PositionX,
  PositionY,
  LocalScale,
  ImageColor,
  ImageAlpha,
  TextColor,
  TextAlpha,
};

using TweenValue = std::array<float, 4>;

// Reading and writing fail (false) when the target is not of the property's class.
bool ReadTweenProperty(Object& target, TweenProperty p, TweenValue& out);
bool WriteTweenProperty(Object& target, TweenProperty p, const TweenValue& v);
// Number of floats the property uses.
int TweenPropertyWidth(TweenProperty p);

}  // namespace engine

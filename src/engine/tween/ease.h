#pragma once
// Easing curves: progress in [0,1] to eased progress. Numbered as the scripts know them.
namespace engine {

enum class Ease {
  Unset = 0,
  Linear = 1,
  InSine = 2,
  OutSine = 3,
  InOutSine = 4,
  InQuad = 5,
  OutQuad = 6,
  InOutQuad = 7,
  InBack = 26,
  OutBack = 27,
  InOutBack = 28,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;

// Unset (and any unknown value) eases as the default.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
bool IsKnownEase(int value);

}  // namespace engine

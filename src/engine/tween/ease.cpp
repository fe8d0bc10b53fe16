/*
 * Maps progress to eased progress with one closed formula per curve; the overshoot parameter
 * affects just the Back curves, which leave the 0 to 1 range on purpose.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {

float Evaluate(Ease ease, float t, float s) {
  constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1);
    case Ease::InQuad:
      return t * t;
    case Ease::InOutQuad:
      // Both halves meet at 0.5, where each formula gives 0.5.
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InBack:
      return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      float k = s * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((k + 1) * u - k));
      u -= 2;
      return 0.5f * (u * u * ((k + 1) * u + k) + 2);
    }
    case Ease::OutQuad:
    case Ease::Unset:
    default:
      // Half the progress gives 0.75 here, as the curve slows towards its end.
      return -t * (t - 2);
  }
}

bool IsKnownEase(int v) {
  // Accepts 0, which is Unset, and rejects the gap from 8 to 25.
  return (v >= 0 && v <= 7) || (v >= 26 && v <= 28);
}

}  // namespace engine

/*
 * Maps a tween's progress to its eased value with a closed formula per shape; the InOut shapes
 * other than sine switch formula at t = 0.5, where both halves meet at 0.5.
 */
#include "platform/engine/ease.h"

#include <cmath>

#include "platform/engine/mathf.h"

namespace engine {

float Evaluate(Ease ease, float t) {
  constexpr float kBack = 1.70158f;
  constexpr float kBackInOut = kBack * 1.525f;
  constexpr float kHalfPi = Mathf::PI / 2;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(Mathf::PI * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -2 * t * t + 4 * t - 1;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    // Rounding can carry t slightly past 1, and a negative number under the root would give NaN,
    // so it is held at 0.
    case Ease::InCirc: return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
    case Ease::OutCirc: {
      float u = t - 1;
      return std::sqrt(std::max(0.0f, 1 - u * u));
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t)));
      float u = 2 * t - 2;
      return 0.5f * (std::sqrt(std::max(0.0f, 1 - u * u)) + 1);
    }
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    // At t = 0.5, u is -0.5 and the result is 0.25 * 0.35079 + 1, about 1.088: past the end before
    // it settles on 1.
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((kBackInOut + 1) * u - kBackInOut));
      u -= 2;
      return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
    }
  }
  // Reached only by a value outside the named shapes, which then eases as linear.
  return t;
}

}  // namespace engine

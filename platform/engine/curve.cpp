/*
 * Builds curves from two keys, inserts keys in time order and evaluates them by cubic Hermite
 * interpolation. Evaluate finds its segment by binary search, so it relies on the time order that
 * AddKey keeps and OnLoaded checks.
 */
#include "platform/engine/curve.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times give a flat slope instead of a division by zero.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve{{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve{{{t0, v0, 0, 0}, {t1, v1, 0, 0}}}; }

Curve Curve::Constant(float t0, float t1, float value) { return Curve{{{t0, value, 0, 0}, {t1, value, 0, 0}}}; }

void Curve::AddKey(Keyframe key) {
  // upper_bound puts a key after those of the same time, so equal keys stay in the order they were
  // added.
  auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys.insert(at, key);
}

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // Written as a negation so that a NaN time also ends here, with the first value.
  if (!(time > keys.front().time)) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The two tests above leave a time strictly inside the curve, so in sorted keys next is neither
  // the first key nor end(), and next - 1 is valid.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (time - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  // Tangents are per unit of time, hence the factor span. For Linear(0, 0, 2, 4) at 0.5, s is 0.25
  // and the terms are 0 + 0.5625 + 0.625 - 0.1875 = 1.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * span * b.inTangent;
}

Result<void> Curve::OnLoaded() const {
  for (std::size_t i = 1; i < keys.size(); ++i)
    if (keys[i].time < keys[i - 1].time)
      return Error{"member \"keys[" + std::to_string(i) + "].time\": keys must be in time order"};
  return {};
}

}  // namespace engine

/*
 * Evaluates a gradient by running one key search twice, over the colour keys and over the alpha
 * keys, and joining the results.
 */
#include "platform/engine/gradient.h"

#include "platform/engine/mathf.h"

namespace engine {

namespace {

// The keys' value at t: lerp(a, b, f) between the keys around t.
template <class Key, class Value, class Get, class Mix>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value none, Get get, Mix mix) {
  if (keys.empty()) return none;
  if (t <= keys.front().time) return get(keys.front());
  // Finds the first key at or after t, which relies on keys sorted by time. Of two keys sharing a
  // time, the first applies at that time and the second just past it, giving a hard step.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    if (t > b.time) continue;
    if (mode == GradientMode::Fixed) return get(b);
    float span = b.time - a.time;
    // With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4 = 0.25.
    return mix(get(a), get(b), span > 0 ? (t - a.time) / span : 1.0f);
  }
  return get(keys.back());
}

}  // namespace

Color Gradient::Evaluate(float t) const {
  t = Mathf::Clamp01(t);
  Color color = Sample(
      colorKeys, t, mode, Color::white(), [](const GradientColorKey& k) { return k.color; },
      [](Color a, Color b, float f) { return Color::LerpUnclamped(a, b, f); });
  // Overwrites whatever alpha the colour keys carried.
  color.a = Sample(
      alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
      [](float a, float b, float f) { return Mathf::LerpUnclamped(a, b, f); });
  return color;
}

}  // namespace engine

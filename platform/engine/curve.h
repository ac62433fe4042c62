// Curve: a float over time, by keys with tangents, cubic Hermite between
// them. Before the first key it holds the first value and after the last the
// last; an empty curve is 0 everywhere. An infinite tangent holds the key's
// value up to the next key (a step).
//
// As content: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...]}
#pragma once

#include <vector>

#include "platform/engine/result.h"

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("time", self.time);
    v("value", self.value);
    v("inTangent", self.inTangent);
    v("outTangent", self.outTangent);
  }
};

struct Curve {
  std::vector<Keyframe> keys;  // by time

  // A straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1) with flat ends.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);
  static Curve Constant(float t0, float t1, float value);

  float Evaluate(float time) const;
  // The time of the last key (0 when empty).
  float length() const { return keys.empty() ? 0.0f : keys.back().time; }
  // Adds a key in time order.
  void AddKey(Keyframe key);

  // Authored curves must list their keys in time order.
  Result<void> OnLoaded() const;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("keys", self.keys);
  }
};

}  // namespace engine

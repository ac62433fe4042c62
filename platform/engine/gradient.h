// Gradient: a colour over t in [0, 1] (clamped) from colour keys and alpha
// keys, blended between keys or held (Fixed: each key's value holds up to and
// including its time). No keys: white, alpha 1.
#pragma once

#include <vector>

#include "platform/engine/color.h"

namespace engine {

enum class GradientMode { Blend = 0, Fixed = 1 };

struct GradientColorKey {
  Color color;
  float time = 0;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("color", self.color);
    v("time", self.time);
  }
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("alpha", self.alpha);
    v("time", self.time);
  }
};

struct Gradient {
  std::vector<GradientColorKey> colorKeys;  // by time
  std::vector<GradientAlphaKey> alphaKeys;  // by time
  GradientMode mode = GradientMode::Blend;

  Color Evaluate(float t) const;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("colorKeys", self.colorKeys);
    v("alphaKeys", self.alphaKeys);
    v("mode", self.mode);
  }
};

}  // namespace engine

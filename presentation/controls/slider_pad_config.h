// SliderPadConfig: the slider pad's tuning and its output, a client asset
// (content/client/controls/<name>.json) that the spectator camera reads
// (Value, 0 to 1, as its zoom).
#pragma once

#include "platform/engine/color.h"
#include "platform/engine/curve.h"

namespace ts {

struct SliderPadConfig {
  static constexpr bool kStrictContent = true;

  float Value = 0;
  bool Active = false;
  float Width = 400, Height = 80;  // the track, canvas units
  float HandlerSizeNormal = 1, HandlerSizeActive = 1.2f;
  float slidingSpeed = 1000;        // canvas units per second
  engine::Curve slidingSpeedCurve = engine::Curve::Constant(0, 1, 1);  // over distance / track width
  float alphaNormal = 0.6f, alphaActive = 1;
  engine::Color backingTintNormal = engine::Color::white(), backingTintActive = engine::Color::white();
  engine::Color handlerTintNormal = engine::Color::white(), handlerTintActive = engine::Color::white();

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("Width", self.Width);
    v("Height", self.Height);
    v("HandlerSizeNormal", self.HandlerSizeNormal);
    v("HandlerSizeActive", self.HandlerSizeActive);
    v("slidingSpeed", self.slidingSpeed);
    v("slidingSpeedCurve", self.slidingSpeedCurve);
    v("alphaNormal", self.alphaNormal);
    v("alphaActive", self.alphaActive);
    v("backingTintNormal", self.backingTintNormal);
    v("backingTintActive", self.backingTintActive);
    v("handlerTintNormal", self.handlerTintNormal);
    v("handlerTintActive", self.handlerTintActive);
  }
};

}  // namespace ts

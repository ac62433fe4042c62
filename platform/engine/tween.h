// Tween: a value driven over time through a setter, bound to a target that
// ends it when destroyed (silently: no further call, no callback).
//
// Made by the Tweens functions (tweens.h) and started at once: it waits its
// delay, captures its start value, then follows its ease for `duration`
// seconds of scaled time (unscaled when asked), looping when asked. A handle
// is cheap to copy; every copy controls the same tween, and an empty or
// killed one ignores every call. The default ease is OutQuad; punches and
// shakes are Linear. Completed tweens are dropped unless SetAutoKill(false).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/tween_core.h"

namespace engine {

class Tween : public detail::Playable<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : Playable(std::move(core)) {}

  Tween& SetEase(Ease ease);
  // The curve maps progress 0..1 to eased progress.
  Tween& SetEase(Curve curve);
  Tween& SetDelay(float seconds);
  // loops -1 is endless.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Values rounded to whole numbers.
  Tween& SetSnapping(bool snap = true);
};

}  // namespace engine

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

class Object;
class Component;

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  Tween& SetEase(Ease ease);
  // The curve maps progress 0..1 to eased progress.
  Tween& SetEase(Curve curve);
  Tween& SetDelay(float seconds);
  // loops -1 is endless.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Values rounded to whole numbers.
  Tween& SetSnapping(bool snap = true);
  Tween& SetUnscaled(bool unscaled = true);
  Tween& SetId(std::string id);
  Tween& SetTarget(const Object* target);
  Tween& SetTarget(const Component* target);
  Tween& SetAutoKill(bool auto_kill);
  Tween& OnComplete(std::function<void()> callback);

  void Pause();
  void Play();
  // From the start again (the captured start value is kept).
  void Restart();
  // Stops it where it is; no callback runs.
  void Kill();
  // Jumps to the end value; OnComplete runs when asked.
  void Complete(bool with_callbacks = true);

  bool IsActive() const { return core_ && !core_->killed; }
  bool IsPlaying() const { return IsActive() && !core_->paused && !core_->finished; }
  bool IsComplete() const { return core_ && core_->finished; }
  float Duration() const { return core_ ? core_->Span() : 0; }
  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

 private:
  std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine

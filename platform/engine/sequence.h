// Sequence: a timeline of tweens, intervals and callbacks, played as one.
//
// Append puts a tween (or a sequence) at the current end, Join at the start
// of the item added last, Insert at a given time. Each pass runs every
// callback once, in time order (ties in the order added), and leaves every
// passed tween at its final value, however long the frames are. A sequence
// is not dropped when it completes: it waits, paused at its end, for Restart.
// It plays on scaled time unless SetUnscaled; it starts playing when made
// (Pause it to keep it for later). Kill runs no callback; Complete(true) runs
// the callbacks left, in order, then OnComplete.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/tween.h"

namespace engine {

class Sequence {
 public:
  // A new, empty, playing sequence in the running engine.
  static Sequence Create();
  Sequence() = default;

  Sequence& Append(const Tween& tween);
  Sequence& Append(const Sequence& sequence);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& Join(const Tween& tween);
  Sequence& Join(const Sequence& sequence);
  Sequence& Insert(float time, const Tween& tween);
  Sequence& InsertCallback(float time, std::function<void()> callback);

  Sequence& SetUnscaled(bool unscaled = true);
  Sequence& SetId(std::string id);
  Sequence& SetTarget(const Object* target);
  Sequence& SetTarget(const Component* target);
  Sequence& SetAutoKill(bool auto_kill);
  Sequence& OnComplete(std::function<void()> callback);

  void Pause();
  void Play();
  // Starts over from 0, also while running.
  void Restart();
  void Kill();
  void Complete(bool with_callbacks = true);

  bool IsActive() const { return core_ && !core_->killed; }
  bool IsPlaying() const { return IsActive() && !core_->paused && !core_->finished; }
  float Duration() const { return core_ ? core_->Span() : 0; }
  // Seconds since the last (re)start.
  float Elapsed() const { return core_ ? core_->elapsed : 0; }
  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

 private:
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  Sequence& Place(float time, const std::shared_ptr<detail::TweenCore>& node);
  std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine

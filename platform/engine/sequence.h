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

class Sequence : public detail::Playable<Sequence> {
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

 private:
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Playable(std::move(core)) {}
  Sequence& Place(float time, const std::shared_ptr<detail::TweenCore>& node);
};

}  // namespace engine

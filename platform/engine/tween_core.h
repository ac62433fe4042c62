// The inside of tweens and sequences (internal): one timeline node that is
// either a leaf (a value driven from a start to an end) or a sequence of
// nodes and callbacks, and the runner that advances the live ones each frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/curve.h"
#include "platform/engine/ease.h"
#include "platform/engine/weak.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

namespace detail {

struct TweenCore {
  // A leaf: capture reads the start value when it first starts (kept across
  // restarts); apply sets the value for an eased progress.
  float duration = 0;
  float delay = 0;
  int loops = 1;  // -1: endless
  LoopType loop_type = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  std::shared_ptr<const Curve> ease_curve;
  bool snapping = false;
  std::function<void()> capture;
  std::function<void(float progress, bool snap)> apply;
  bool captured = false;

  // A sequence: items by start time (ties in the order added).
  struct Item {
    float start = 0;
    std::shared_ptr<TweenCore> node;
    std::function<void()> callback;
    bool done = false;  // in the current pass
  };
  bool is_sequence = false;
  std::vector<Item> items;
  float sequence_length = 0;
  float last_start = 0;

  // Either kind.
  std::shared_ptr<const Liveness> target;  // dies with it when set
  std::string id;
  bool unscaled = false;
  bool auto_kill = true;
  bool paused = false;
  bool killed = false;
  bool finished = false;
  bool nested = false;  // owned by a sequence, not by the runner
  float elapsed = 0;
  int pass = 0;  // counts restarts, so a callback that restarts is noticed
  std::function<void()> on_complete;

  // Gone, or going at the end of this frame.
  bool TargetGone() const { return target && (!target->alive || target->destroying); }
  // The whole length: delay and loops included (an endless leaf counts one loop).
  float Span() const;
  float Progress(float t) const;
  // Puts the node at p seconds from its start, running due callbacks when
  // asked. True once at or past its end.
  bool Goto(float p, bool callbacks);
  // Back to the start of a new pass (nested nodes too).
  void Rewind();
};

class TweenRunner {
 public:
  void Add(std::shared_ptr<TweenCore> core) { live_.push_back(std::move(core)); }
  void Tick(float scaled_dt, float unscaled_dt);
  // Kills every live node the predicate picks; returns how many.
  int KillWhere(const std::function<bool(const TweenCore&)>& pick, bool complete);
  void Clear() { live_.clear(); }
  std::size_t size() const { return live_.size(); }

 private:
  std::vector<std::shared_ptr<TweenCore>> live_;
};

// What tweens and sequences share: their options and their controls, on the
// node the handle points at. An empty or killed handle ignores every call.
template <class Self>
class Playable {
 public:
  Self& SetUnscaled(bool unscaled = true) { return Set([&](TweenCore& c) { c.unscaled = unscaled; }); }
  Self& SetId(std::string id) { return Set([&](TweenCore& c) { c.id = std::move(id); }); }
  // Dies with the target, silently.
  Self& SetTarget(const std::shared_ptr<Liveness>& life) { return Set([&](TweenCore& c) { c.target = life; }); }
  template <class T>
    requires requires(const T* t) { t->liveness(); }
  Self& SetTarget(const T* target) {
    return SetTarget(target ? target->liveness() : std::shared_ptr<Liveness>());
  }
  Self& SetAutoKill(bool auto_kill) { return Set([&](TweenCore& c) { c.auto_kill = auto_kill; }); }
  Self& OnComplete(std::function<void()> callback) {
    return Set([&](TweenCore& c) { c.on_complete = std::move(callback); });
  }

  void Pause() {
    if (IsActive()) core_->paused = true;
  }
  void Play() {
    if (IsActive()) core_->paused = false;
  }
  // From the start again, also while running (a tween keeps its captured start value).
  void Restart();
  // Stops where it is; no callback runs.
  void Kill() {
    if (core_) core_->killed = true;
  }
  // Jumps to the end; the callbacks left and OnComplete run when asked.
  void Complete(bool with_callbacks = true);

  bool IsActive() const { return core_ && !core_->killed; }
  bool IsPlaying() const { return IsActive() && !core_->paused && !core_->finished; }
  bool IsComplete() const { return core_ && core_->finished; }
  float Duration() const { return core_ ? core_->Span() : 0; }
  // Seconds since the last (re)start.
  float Elapsed() const { return core_ ? core_->elapsed : 0; }
  const std::shared_ptr<TweenCore>& core() const { return core_; }

 protected:
  Playable() = default;
  explicit Playable(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}
  template <class F>
  Self& Set(F&& f) {
    if (core_) f(*core_);
    return static_cast<Self&>(*this);
  }
  std::shared_ptr<TweenCore> core_;
};

// The running engine's runner; throws without an engine.
TweenRunner& Runner();
void RunCallback(const std::function<void()>& f, const char* what);
// Ends a node now: final values, then (when asked) the callbacks left and
// on_complete.
void CompleteNow(TweenCore& core, bool with_callbacks);

template <class Self>
void Playable<Self>::Restart() {
  if (!IsActive() || core_->nested) return;
  core_->Rewind();
  core_->paused = false;
}

template <class Self>
void Playable<Self>::Complete(bool with_callbacks) {
  if (IsActive() && !core_->nested) CompleteNow(*core_, with_callbacks);
}

}  // namespace detail
}  // namespace engine

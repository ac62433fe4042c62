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

// The running engine's runner; throws without an engine.
TweenRunner& Runner();
void RunCallback(const std::function<void()>& f, const char* what);
// Ends a node now: final values, then (when asked) the callbacks left and
// on_complete.
void CompleteNow(TweenCore& core, bool with_callbacks);

}  // namespace detail
}  // namespace engine

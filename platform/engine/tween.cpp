/*
 * Advances tweens and sequences by placing each node at an absolute time from its start, not by
 * adding small changes to a value. Tick adds the frame's time to a node and hands the sum to Goto,
 * which applies a leaf's value or passes the remaining time down to a sequence's items. Callbacks
 * may kill or restart the node being processed, so callers compare `killed` and `pass` before and
 * after them. The Tween setters write to the shared core, so every handle to it sees the change.
 */
#include "platform/engine/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine {

namespace detail {

float TweenCore::Span() const {
  if (is_sequence) return sequence_length;
  // A 0.5 s delay with two loops of 0.5 s spans 1.5 s; the delay is waited once, not per loop.
  return delay + duration * static_cast<float>(loops < 0 ? 1 : loops);
}

float TweenCore::Progress(float t) const { return ease_curve ? ease_curve->Evaluate(t) : Evaluate(ease, t); }

bool TweenCore::Goto(float p, bool callbacks) {
  if (TargetGone()) return true;
  if (is_sequence) {
    const int at_pass = pass;
    for (std::size_t i = 0; i < items.size(); ++i) {
      Item& item = items[i];
      // Stopping here relies on the items being sorted by start: nothing after the first item that
      // is not yet due can be due.
      if (p < item.start) break;  // by start time
      // A finished item is not applied again, so it cannot overwrite a later item that drives the
      // same value.
      if (item.done) continue;
      if (item.callback) {
        item.done = true;
        if (callbacks) RunCallback(item.callback, "a sequence callback");
      } else if (item.node->Goto(p - item.start, callbacks)) {
        item.done = true;
        if (callbacks && item.node->on_complete) RunCallback(item.node->on_complete, "a tween's OnComplete");
      }
      if (killed || pass != at_pass) return false;  // a callback killed or restarted it
    }
    return p >= sequence_length;
  }
  if (p < delay) return false;
  // Captured after the delay, so changes made while waiting count. Rewind leaves the flag set,
  // which makes a restart begin from the same start value.
  if (!captured) {
    captured = true;
    if (capture) capture();
  }
  float q = p - delay;
  // A zero duration counts as the end even for endless loops, which also keeps the divisions below
  // from dividing by zero.
  if (duration <= 0 || (loops >= 0 && q >= duration * static_cast<float>(loops))) {
    // An even number of yoyo loops finishes back at the start: 2 loops end at progress 0, 3 loops
    // at 1.
    bool back = loop_type == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
    if (apply) apply(Progress(back ? 0.0f : 1.0f), snapping);
    return loops >= 0 || duration <= 0;
  }
  // With a duration of 0.5, q = 0.6 is loop 1 at t = 0.2; under Yoyo the odd loop runs backwards,
  // giving 0.8.
  float loop = std::floor(q / duration);
  float t = (q - loop * duration) / duration;
  if (loop_type == LoopType::Yoyo && static_cast<long>(loop) % 2 == 1) t = 1 - t;
  if (apply) apply(Progress(t), snapping);
  return false;
}

void TweenCore::Rewind() {
  elapsed = 0;
  finished = false;
  ++pass;
  for (Item& item : items) {
    item.done = false;
    if (item.node) item.node->Rewind();
  }
}

void RunCallback(const std::function<void()>& f, const char* what) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string("[Tween] Exception in ") + what + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("[Tween] Exception in ") + what + ": unknown exception");
  }
}

void CompleteNow(TweenCore& core, bool with_callbacks) {
  if (core.killed || core.finished) return;
  int at_pass = core.pass;
  core.Goto(core.Span(), with_callbacks);
  // The node belongs to whatever the callback did: marking a restarted one finished here would
  // stop its new pass.
  if (core.killed || core.pass != at_pass) return;
  core.elapsed = core.Span();
  core.finished = true;
  if (with_callbacks && core.on_complete) RunCallback(core.on_complete, "a tween's OnComplete");
  if (core.auto_kill) core.killed = true;
}

void TweenRunner::Tick(float scaled_dt, float unscaled_dt) {
  // A copy, because callbacks may start tweens and so grow live_ during the loop. Tweens added
  // that way first advance on the next tick.
  std::vector<std::shared_ptr<TweenCore>> list = live_;
  for (auto& core : list) {
    if (core->killed || core->nested) continue;
    if (core->TargetGone()) {
      core->killed = true;
      continue;
    }
    if (core->paused || core->finished) continue;
    core->elapsed += core->unscaled ? unscaled_dt : scaled_dt;
    int at_pass = core->pass;
    bool done = core->Goto(core->elapsed, true);
    if (core->killed || core->pass != at_pass || !done) continue;
    core->finished = true;
    if (core->on_complete) RunCallback(core->on_complete, "a tween's OnComplete");
    // A restart from OnComplete raises `pass`, and such a tween must survive even with auto_kill
    // set.
    if (core->auto_kill && core->pass == at_pass) core->killed = true;
  }
  // Nodes taken over by a sequence are dropped too; the sequence drives them from then on.
  std::erase_if(live_, [](const std::shared_ptr<TweenCore>& c) { return c->killed || c->nested; });
}

int TweenRunner::KillWhere(const std::function<bool(const TweenCore&)>& pick, bool complete) {
  int count = 0;
  std::vector<std::shared_ptr<TweenCore>> list = live_;
  for (auto& core : list) {
    if (core->killed || core->nested || !pick(*core)) continue;
    // Completing comes before the kill mark, since CompleteNow returns at once for a killed node.
    if (complete) CompleteNow(*core, true);
    core->killed = true;
    ++count;
  }
  std::erase_if(live_, [](const std::shared_ptr<TweenCore>& c) { return c->killed; });
  return count;
}

TweenRunner& Runner() { return World::Get().tweens; }

}  // namespace detail

Tween& Tween::SetEase(Ease ease) {
  return Set([&](detail::TweenCore& c) {
    c.ease = ease;
    // Progress prefers a curve whenever one is set, so an older curve would hide the new ease.
    c.ease_curve = nullptr;
  });
}

Tween& Tween::SetEase(Curve curve) {
  return Set([&](detail::TweenCore& c) { c.ease_curve = std::make_shared<const Curve>(std::move(curve)); });
}

Tween& Tween::SetDelay(float seconds) {
  return Set([&](detail::TweenCore& c) { c.delay = std::max(0.0f, seconds); });
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  return Set([&](detail::TweenCore& c) {
    // Any negative count becomes -1 (endless), and 0 becomes 1, so a tween plays at least once.
    c.loops = loops < 0 ? -1 : std::max(1, loops);
    c.loop_type = type;
  });
}

Tween& Tween::SetSnapping(bool snap) {
  return Set([&](detail::TweenCore& c) { c.snapping = snap; });
}


}  // namespace engine

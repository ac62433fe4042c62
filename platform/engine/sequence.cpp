/*
 * Builds a timeline as a list of items sorted by start time inside a shared core, which the runner
 * holds as well. Tweens and nested sequences go in through Place, callbacks through
 * InsertCallback, and both keep the start of the last item and the total length up to date for the
 * next Join or Append. A Sequence without a core ignores these calls and returns itself.
 */
#include "platform/engine/sequence.h"

#include <algorithm>


namespace engine {

Sequence Sequence::Create() {
  auto core = std::make_shared<detail::TweenCore>();
  core->is_sequence = true;
  core->auto_kill = false;
  detail::Runner().Add(core);
  return Sequence(core);
}

Sequence& Sequence::Place(float time, const std::shared_ptr<detail::TweenCore>& node) {
  // A node belongs to one sequence at most; placing it again changes nothing, not even the length.
  if (!core_ || !node || node == core_ || node->nested) return *this;
  node->nested = true;
  node->paused = false;
  node->Rewind();
  detail::TweenCore::Item item;
  item.start = std::max(0.0f, time);
  item.node = node;
  // upper_bound finds the spot after equal starts, which keeps ties in the order added.
  auto at = std::upper_bound(core_->items.begin(), core_->items.end(), item.start,
                             [](float t, const detail::TweenCore::Item& i) { return t < i.start; });
  core_->items.insert(at, std::move(item));
  core_->last_start = std::max(0.0f, time);
  // After a 2 s tween at 0, inserting a 0.5 s tween at 1 leaves the length at 2: the next Join
  // starts at 1, the next Append at 2.
  core_->sequence_length = std::max(core_->sequence_length, core_->last_start + node->Span());
  return *this;
}

Sequence& Sequence::Append(const Tween& tween) { return core_ ? Place(core_->sequence_length, tween.core()) : *this; }
Sequence& Sequence::Append(const Sequence& sequence) {
  return core_ ? Place(core_->sequence_length, sequence.core()) : *this;
}
Sequence& Sequence::Join(const Tween& tween) { return core_ ? Place(core_->last_start, tween.core()) : *this; }
Sequence& Sequence::Join(const Sequence& sequence) { return core_ ? Place(core_->last_start, sequence.core()) : *this; }
Sequence& Sequence::Insert(float time, const Tween& tween) { return Place(time, tween.core()); }

Sequence& Sequence::AppendInterval(float seconds) {
  // The last start stays put, so a Join after an interval still lines up with the item before it.
  if (core_) core_->sequence_length += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (!core_) return *this;
  InsertCallback(core_->sequence_length, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
  if (!core_) return *this;
  detail::TweenCore::Item item;
  item.start = std::max(0.0f, time);
  item.callback = std::move(callback);
  auto at = std::upper_bound(core_->items.begin(), core_->items.end(), item.start,
                             [](float t, const detail::TweenCore::Item& i) { return t < i.start; });
  core_->items.insert(at, std::move(item));
  core_->last_start = std::max(0.0f, time);
  core_->sequence_length = std::max(core_->sequence_length, core_->last_start);
  return *this;
}

}  // namespace engine

/*
 * Routes events and their outcomes to listeners grouped by class id. Deliver and Notify share
 * ForChain, which walks the groups while depth_ counts nested calls. Changes asked for during a
 * walk wait, removals as marks and additions in added_, until the outermost walk ends and Settle
 * applies them.
 */
#include "platform/sim/event_dispatcher.h"

#include <algorithm>

namespace sim {

EventDispatcher::ListenerId EventDispatcher::Add(int32_t classId, EventFn onEvent, OutcomeFn onOutcome) {
  Listener l{nextId_++, classId, false, std::move(onEvent), std::move(onOutcome)};
  const ListenerId id = l.id;
  if (depth_ > 0) {
    added_.push_back(std::move(l));  // the lists may be walked right now
  } else {
    // The shift by one gives EventBase, id -1, slot 0. Class id 32 uses slot 33, so the table
    // grows to 34 lists.
    const auto at = static_cast<size_t>(classId + 1);
    if (byClass_.size() <= at) byClass_.resize(at + 1);
    byClass_[at].push_back(std::move(l));
  }
  return id;
}

void EventDispatcher::Remove(ListenerId id) {
  for (auto& list : byClass_)
    for (Listener& l : list)
      if (l.id == id) l.removed = true;
  // Waiting listeners are not part of any walk, so they can be erased at once.
  std::erase_if(added_, [id](const Listener& l) { return l.id == id; });
  anyRemoved_ = true;
  if (depth_ == 0) Settle();
}

std::vector<EventDispatcher::Listener>* EventDispatcher::ListenersOf(int32_t classId) {
  const auto at = static_cast<size_t>(classId + 1);
  return at < byClass_.size() ? &byClass_[at] : nullptr;
}

template <class Call>
void EventDispatcher::ForChain(const EventClassInfo& info, Call&& call) {
  ++depth_;
  auto walk = [&](int32_t classId) {
    std::vector<Listener>* list = ListenersOf(classId);
    if (list == nullptr) return;
    // Walk by index: removal only marks, and additions wait in added_.
    for (size_t i = 0; i < list->size(); ++i)
      if (!(*list)[i].removed) call((*list)[i]);
  };
  // The chain in info leaves out EventBase, so its listeners need a walk of their own.
  walk(EventBase::ID);
  for (int32_t i = 0; i < info.chainLength; ++i) walk(info.chain[i]);
  if (--depth_ == 0) Settle();
}

void EventDispatcher::Deliver(const EventBase& e, const EventClassInfo& info) {
  ForChain(info, [&](Listener& l) {
    // Listeners added through ListenOutcome have an empty onEvent, and calling an empty
    // std::function would throw.
    if (l.onEvent) l.onEvent(e);
  });
}

void EventDispatcher::Notify(const EventKey& key, const EventClassInfo& info, EventOutcome outcome) {
  ForChain(info, [&](Listener& l) {
    if (l.onOutcome) l.onOutcome(key, outcome);
  });
}

void EventDispatcher::Settle() {
  if (anyRemoved_) {
    for (auto& list : byClass_) std::erase_if(list, [](const Listener& l) { return l.removed; });
    anyRemoved_ = false;
  }
  if (!added_.empty()) {
    std::vector<Listener> added = std::move(added_);
    added_.clear();
    for (Listener& l : added) {
      const auto at = static_cast<size_t>(l.classId + 1);
      if (byClass_.size() <= at) byClass_.resize(at + 1);
      byClass_[at].push_back(std::move(l));
    }
  }
}

}  // namespace sim

/*
 * Keeps undo actions under event keys and settles each key once: a cancel runs its actions, a
 * confirm discards them. Each entry in keys_ holds an index into lists_, and pool_ holds the
 * indices no key uses, so a key's list goes back to pool_ once the key is settled or emptied. The
 * static calls go through GetInstance() and do nothing without a serving registry. Awake has to
 * claim the instance before OnEnable subscribes to the outcomes, and OnDestroy gives it up.
 */
#include "presentation/core/event_verification.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/view/guarded_call.h"

namespace ts {
namespace {

// Built on first use, so it doesn't depend on the construction order of other statics. The weak
// pointer doesn't own the registry; the scene does.
engine::Weak<EventVerification>& Instance() {
  static engine::Weak<EventVerification> instance;
  return instance;
}

std::string KeyText(const sim::EventKey& key) {
  return "(tick " + std::to_string(key.tick) + ", event " + std::to_string(key.id) + ", hash " +
         std::to_string(key.hash) + ")";
}

}  // namespace

EventVerification* EventVerification::GetInstance() {
  EventVerification* registry = Instance().get();
  return registry != nullptr && registry->serving_ ? registry : nullptr;
}

EventVerification::RegistrationId EventVerification::AddCanceledCallback(const sim::EventKey& key,
                                                                         const engine::Component* owner,
                                                                         UndoAction action) {
  EventVerification* registry = GetInstance();
  return registry != nullptr ? registry->AddCallback(key, owner, std::move(action)) : 0;
}

bool EventVerification::RemoveCanceledCallback(const sim::EventKey& key) {
  EventVerification* registry = GetInstance();
  return registry != nullptr && registry->RemoveCallback(key);
}

bool EventVerification::RemoveCanceledCallback(const sim::EventKey& key, RegistrationId id) {
  EventVerification* registry = GetInstance();
  return registry != nullptr && registry->RemoveCallback(key, id);
}

int EventVerification::RemoveCanceledCallbacks(const engine::Component* owner) {
  EventVerification* registry = GetInstance();
  return registry != nullptr ? registry->RemoveCallbacks(owner) : 0;
}

void EventVerification::Awake() {
  // A registry already being destroyed is no rival, so one made in the same frame can take over
  // from it.
  if (EventVerification* other = Instance().get(); other != nullptr && other != this && other->serving_ &&
                                                   !other->liveness()->destroying) {
    engine::Log::Warning("[EventVerification] a second registry in the scene destroys itself", this);
    engine::Destroy(this);
    return;
  }
  Instance() = engine::Weak<EventVerification>(this);
  serving_ = true;
  keys_.reserve(64);
  lists_.reserve(64);
  pool_.reserve(64);
  for (int i = 0; i < INITIAL_LIST_POOL_SIZE; ++i) pool_.push_back(NewList());
}

void EventVerification::OnEnable() {
  // A rejected duplicate lives on until the frame's end and may still be enabled; it must not hear
  // outcomes.
  if (!serving_) return;
  subs_.ListenOutcome([this](const sim::EventKey& key, sim::EventOutcome outcome) {
    if (outcome == sim::EventOutcome::Cancelled) {
      OnCancelled(key);
    } else {
      OnConfirmed(key);
    }
  });
}

void EventVerification::OnDisable() { subs_.Clear(); }

void EventVerification::OnDestroy() {
  // A successor may have claimed the slot while this one was on its way out, and its claim must
  // stay.
  if (serving_ && Instance().get() == this) Instance().reset();
  serving_ = false;
}

int32_t EventVerification::NewList() {
  lists_.emplace_back().reserve(INITIAL_LIST_SIZE);
  return static_cast<int32_t>(lists_.size() - 1);
}

int32_t EventVerification::FindKey(const sim::EventKey& key) const {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i].key == key) return static_cast<int32_t>(i);
  return -1;
}

// The last key fills the gap, so taking A from A, B, C leaves C, B. Table order carries no
// meaning; the order of a key's actions lives in its list. The caller now holds the only record of
// the index and has to put it back in pool_.
int32_t EventVerification::TakeKey(const sim::EventKey& key) {
  const int32_t at = FindKey(key);
  if (at < 0) return -1;
  const int32_t list = keys_[static_cast<size_t>(at)].list;
  keys_[static_cast<size_t>(at)] = keys_.back();
  keys_.pop_back();
  return list;
}

void EventVerification::ReturnList(int32_t list) {
  // clear() destroys the actions: a pooled list holds no references.
  lists_[static_cast<size_t>(list)].clear();
  pool_.push_back(list);
}

EventVerification::RegistrationId EventVerification::AddCallback(const sim::EventKey& key,
                                                                  const engine::Component* owner,
                                                                  UndoAction action) {
  if (!action) return 0;
  int32_t at = FindKey(key);
  if (at < 0) {
    int32_t list;
    if (pool_.empty()) {
      list = NewList();
    } else {
      list = pool_.back();
      pool_.pop_back();
    }
    keys_.push_back({key, list});
    at = static_cast<int32_t>(keys_.size() - 1);
  }
  // Ids count up from 1 across all keys and aren't reused, so the id of a settled or removed
  // action finds nothing later.
  const RegistrationId id = ++lastId_;
  // The shared liveness record outlives the owner, so OnCancelled can test it without touching a
  // dangling owner pointer.
  lists_[static_cast<size_t>(keys_[static_cast<size_t>(at)].list)].push_back(
      {id, owner, owner != nullptr ? owner->liveness() : nullptr, std::move(action)});
  ++counts_.registered;
  return id;
}

bool EventVerification::RemoveCallback(const sim::EventKey& key) {
  const int32_t list = TakeKey(key);
  if (list < 0) return false;
  ReturnList(list);
  return true;
}

bool EventVerification::RemoveCallback(const sim::EventKey& key, RegistrationId id) {
  const int32_t at = FindKey(key);
  if (at < 0) return false;
  const int32_t list = keys_[static_cast<size_t>(at)].list;
  std::vector<Entry>& entries = lists_[static_cast<size_t>(list)];
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->id != id) continue;
    entries.erase(it);
    // A key never stays in the table with an empty list. The list is already clear here, so its
    // index goes straight to the pool.
    if (entries.empty()) {
      TakeKey(key);
      pool_.push_back(list);
    }
    return true;
  }
  return false;
}

int EventVerification::RemoveCallbacks(const engine::Component* owner) {
  if (owner == nullptr) return 0;
  int removed = 0;
  for (size_t i = 0; i < keys_.size();) {
    const int32_t list = keys_[i].list;
    removed += static_cast<int>(std::erase_if(lists_[static_cast<size_t>(list)],
                                              [owner](const Entry& e) { return e.owner == owner; }));
    // The key moved in from the end hasn't been looked at yet, so i stays where it is.
    if (lists_[static_cast<size_t>(list)].empty()) {
      keys_[i] = keys_.back();
      keys_.pop_back();
      pool_.push_back(list);
    } else {
      ++i;
    }
  }
  return removed;
}

void EventVerification::OnCancelled(const sim::EventKey& key) {
  const int32_t list = TakeKey(key);
  if (list < 0) return;
  // The actions may register again (even under this key): they run from a
  // list of their own, whose room goes back to the pool afterwards.
  std::vector<Entry> running = std::move(lists_[static_cast<size_t>(list)]);
  // Liveness is tested before the owner pointer is used. A skipped action counts neither as run
  // nor as failed.
  for (Entry& entry : running) {
    // An owner on its way out (itself or its object) is as good as gone.
    if (entry.ownerLife != nullptr && (!entry.ownerLife->alive || !view::Callable(entry.owner))) continue;
    // Counted before the call, so an action that throws adds to both ran and failed.
    ++counts_.ran;
    try {
      entry.action(key);
    } catch (const std::exception& e) {
      ++counts_.failed;
      engine::Log::Error("[EventVerification] an undo of " + KeyText(key) + " failed in " +
                             (entry.ownerLife != nullptr && entry.ownerLife->alive ? entry.owner->name() : "?") +
                             ": " + e.what(),
                         entry.ownerLife != nullptr && entry.ownerLife->alive ? entry.owner : nullptr);
    } catch (...) {
      ++counts_.failed;
      engine::Log::Error("[EventVerification] an undo of " + KeyText(key) + " failed: unknown exception");
    }
  }
  // clear() keeps the capacity, so moving the vector back returns its room to the slot. The slot
  // is indexed afresh because an action that registered may have grown lists_ and moved its
  // elements. The index enters the pool last: until then no new registration can be given this
  // slot.
  running.clear();
  lists_[static_cast<size_t>(list)] = std::move(running);
  pool_.push_back(list);
}

void EventVerification::OnConfirmed(const sim::EventKey& key) {
  const int32_t list = TakeKey(key);
  if (list < 0) return;
  counts_.dropped += static_cast<int64_t>(lists_[static_cast<size_t>(list)].size());
  ReturnList(list);
}

}  // namespace ts

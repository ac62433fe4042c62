// EventVerification: the match scene's registry of undo actions for effects
// shown on predicted events. A view that reacts at once to a delivery the
// simulation may still withdraw registers an undo under the delivery's key;
// when the verified simulation of that tick does not raise the event again
// (cancelled) the actions run in registration order, and when it does
// (confirmed) they are dropped unrun.
//
// Only a pending delivery is registered (view::PendingKeyOf): a synced event,
// or one first raised on a verified frame, never hears a notice, so the
// event form of AddCanceledCallback registers nothing for it.
//
// Every registration names its owner. Each owner removes its registrations
// when it is destroyed (RemoveCanceledCallbacks(owner)); an action whose
// owner is gone is skipped all the same. An action that throws is logged
// with the key and its owner; the others still run and the list is pooled.
//
// Keys sit in one flat table and their lists come from a pool of reused
// lists (16 of 8 when it wakes, more made on demand), so registering and
// settling allocate nothing once warm, however many rollbacks burst in.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/weak.h"
#include "platform/sim/events.h"
#include "platform/view/event_subscriptions.h"
#include "platform/view/pending_key.h"

namespace ts {

class EventVerification : public engine::Component {
 public:
  using UndoAction = std::function<void(const sim::EventKey&)>;
  // 0 is never a registration.
  using RegistrationId = uint64_t;

  static constexpr int INITIAL_LIST_POOL_SIZE = 16;
  static constexpr int INITIAL_LIST_SIZE = 8;

  struct Counts {
    int64_t registered = 0;  // actions registered
    int64_t ran = 0;         // actions run for cancelled keys
    int64_t dropped = 0;     // actions dropped for confirmed keys
    int64_t failed = 0;      // actions that threw
  };

  // The registry in use, or nullptr.
  static EventVerification* GetInstance();

  // Registers the undo under the delivery's pending key; 0 (nothing kept)
  // for a final delivery or without a registry.
  template <class E>
  static RegistrationId AddCanceledCallback(const E& event, const engine::Component* owner, UndoAction action) {
    if (auto key = view::PendingKeyOf(event)) return AddCanceledCallback(*key, owner, std::move(action));
    return 0;
  }
  static RegistrationId AddCanceledCallback(const sim::EventKey& key, const engine::Component* owner,
                                            UndoAction action);
  // Drops every action of the key; whether it had any.
  static bool RemoveCanceledCallback(const sim::EventKey& key);
  // Drops one registration; whether it was found.
  static bool RemoveCanceledCallback(const sim::EventKey& key, RegistrationId id);
  // Drops every registration of the owner (its OnDestroy calls this); how many.
  static int RemoveCanceledCallbacks(const engine::Component* owner);

  RegistrationId AddCallback(const sim::EventKey& key, const engine::Component* owner, UndoAction action);
  bool RemoveCallback(const sim::EventKey& key);
  bool RemoveCallback(const sim::EventKey& key, RegistrationId id);
  int RemoveCallbacks(const engine::Component* owner);

  // The engine's notices (heard while enabled; public for tools and tests).
  void OnCancelled(const sim::EventKey& key);
  void OnConfirmed(const sim::EventKey& key);

  const Counts& counts() const { return counts_; }
  // Keys with at least one action.
  size_t KeyCount() const { return keys_.size(); }
  size_t PooledLists() const { return pool_.size(); }
  // Lists made so far (the pool's start and those made on demand).
  size_t ListsMade() const { return lists_.size(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Entry {
    RegistrationId id = 0;
    const engine::Component* owner = nullptr;
    std::shared_ptr<const engine::Liveness> ownerLife;  // null for an owner-less action
    UndoAction action;
  };
  struct KeyEntry {
    sim::EventKey key;
    int32_t list = 0;
  };

  int32_t FindKey(const sim::EventKey& key) const;
  // Takes the key out of the table; its list index, or -1.
  int32_t TakeKey(const sim::EventKey& key);
  void ReturnList(int32_t list);
  int32_t NewList();

  std::vector<KeyEntry> keys_;
  std::vector<std::vector<Entry>> lists_;
  std::vector<int32_t> pool_;
  RegistrationId lastId_ = 0;
  Counts counts_;
  bool serving_ = false;  // this one is the instance
  view::EventSubscriptions subs_{this};
};

}  // namespace ts

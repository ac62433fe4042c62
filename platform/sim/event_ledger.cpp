/*
 * Matches raises of an event across simulations of one tick, so that listeners hear each one once
 * and learn how it ended. Predicted runs record deliveries in pending_; the verified run of the
 * tick confirms or cancels them and drops the entries. SettleAll ends all waiting deliveries with
 * one outcome when no verified run will come.
 */
#include "platform/sim/event_ledger.h"

#include <algorithm>

namespace sim {

namespace {
// Call this only for non-synced events: the hash function is null for synced classes.
EventKey KeyOfEntry(const EventList::Entry& entry) {
  return {entry.event->tick, entry.info->id, entry.info->hash(*entry.event)};
}
}  // namespace

EventLedger::EventLedger(EventDispatcher& dispatcher) : dispatcher_(dispatcher) {
  pending_.reserve(256);
}

EventLedger::Pending* EventLedger::Find(const EventKey& key) {
  for (Pending& p : pending_)
    if (p.key == key) return &p;
  return nullptr;
}

// Resets the raise counts of one tick while keeping the delivered counts, so a new simulation is
// compared with what listeners already heard.
void EventLedger::StartRun(int32_t tick) {
  for (Pending& p : pending_)
    if (p.key.tick == tick) p.raised = 0;
}

void EventLedger::DeliverPredicted(const EventList& events, const Session* session) {
  if (events.Empty()) return;
  StartRun(events.First()->event->tick);
  for (const EventList::Entry* entry = events.First(); entry != nullptr; entry = entry->next) {
    if (entry->event->IsSynced()) continue;  // cannot happen: raising refuses it
    const EventKey key = KeyOfEntry(*entry);
    Pending* p = Find(key);
    if (p == nullptr) {
      pending_.push_back({key, entry->info, 0, 0});
      p = &pending_.back();
    }
    // With one earlier delivery, the first raise counts 1 and is skipped; a second raise of the
    // same key counts 2 and is delivered.
    if (++p->raised <= p->delivered) continue;  // delivered by an earlier simulation
    ++p->delivered;
    entry->event->session = session;
    dispatcher_.Deliver(*entry->event, *entry->info);
  }
}

void EventLedger::DeliverVerified(const EventList& events, int32_t tick, const Session* session) {
  StartRun(tick);
  for (const EventList::Entry* entry = events.First(); entry != nullptr; entry = entry->next) {
    if (!entry->event->IsSynced()) {
      const EventKey key = KeyOfEntry(*entry);
      Pending* p = Find(key);
      // Each raise confirms one earlier delivery. With two delivered and three raised, two are
      // confirmed and the third falls through to be delivered as final.
      if (p != nullptr && p->raised < p->delivered) {
        ++p->raised;
        dispatcher_.Notify(key, *p->info, EventOutcome::Confirmed);
        continue;
      }
    }
    entry->event->session = session;
    dispatcher_.Deliver(*entry->event, *entry->info);
  }
  // Whatever the verified simulation did not raise again is withdrawn.
  for (const Pending& p : pending_)
    if (p.key.tick == tick)
      for (int32_t i = p.raised; i < p.delivered; ++i) dispatcher_.Notify(p.key, *p.info, EventOutcome::Cancelled);
  std::erase_if(pending_, [tick](const Pending& p) { return p.key.tick <= tick; });
}

void EventLedger::SettleAll(EventOutcome outcome) {
  // Taken out first, so that a listener that delivers meanwhile meets an
  // empty ledger; the storage comes back afterwards.
  std::vector<Pending> pending;
  pending.swap(pending_);
  for (const Pending& p : pending)
    for (int32_t i = 0; i < p.delivered; ++i) dispatcher_.Notify(p.key, *p.info, outcome);
  pending.clear();
  // If listeners caused new entries meanwhile, those stay and the old storage is released instead.
  if (pending_.empty()) pending_.swap(pending);
}

void EventLedger::CancelPending() { SettleAll(EventOutcome::Cancelled); }

void EventLedger::ConfirmPending() { SettleAll(EventOutcome::Confirmed); }

}  // namespace sim

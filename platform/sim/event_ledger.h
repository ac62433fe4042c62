// EventLedger: turns the event lists of simulated frames into deliveries,
// confirmations and cancellations.
//
// A tick may be simulated several times: on predicted frames while inputs are
// missing, then once more on the verified frame. The ledger delivers
//  - a synced event only from the verified simulation (predicted frames never
//    raise one), every raise of it, duplicates included;
//  - a non-synced event the first time its key (tick, class id, field hash) is
//    raised; a later simulation raising the same key delivers nothing again.
//    Within one simulation, the n-th raise of a key is new when earlier
//    simulations delivered fewer than n.
// When the tick's verified simulation runs, each earlier delivery of a
// non-synced event is settled: confirmed when that simulation raises the key
// again (in its place in raise order), cancelled when it does not (after the
// frame's events). A non-synced event first raised by the verified simulation
// is delivered as final, with `verified` set, and needs no notice.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sim/event_dispatcher.h"
#include "platform/sim/events.h"

namespace sim {

class EventLedger {
 public:
  explicit EventLedger(EventDispatcher& dispatcher);

  // The events of a frame simulated from predicted inputs.
  void DeliverPredicted(const EventList& events, const Session* session);
  // The events of a tick's one verified simulation; settles that tick.
  void DeliverVerified(const EventList& events, int32_t tick, const Session* session);

  // Withdraws every delivery still waiting for its tick's verified run (the
  // session restarted from a snapshot, so those ticks never verify here).
  void CancelPending();
  // Settles every delivery still waiting as confirmed (the game ends, so its
  // ticks never verify here and what was shown stands). No key outlives its
  // game.
  void ConfirmPending();

  // Deliveries of non-synced events still waiting for their tick's verified run.
  int PendingCount() const { return static_cast<int>(pending_.size()); }

 private:
  struct Pending {
    EventKey key;
    const EventClassInfo* info;
    int32_t delivered;  // raises delivered so far
    int32_t raised;     // raises seen in the simulation being delivered
  };

  Pending* Find(const EventKey& key);
  void StartRun(int32_t tick);
  void SettleAll(EventOutcome outcome);

  EventDispatcher& dispatcher_;
  std::vector<Pending> pending_;
};

}  // namespace sim

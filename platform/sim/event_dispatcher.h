// EventDispatcher: the listeners of a session's events, outside the
// simulation (views, sounds, interface, match client, progression).
//
// A listener registers for one event class and receives the events of that
// class and of every class derived from it; registering for EventBase
// receives every event. For one event, the listeners of EventBase are called
// first, then those of each ancestor class from the root down, then those of
// the event's own class, each group in registration order.
//
// Listeners may register and remove listeners from inside a call: a new
// listener hears from the next event on, a removed one is not called again.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/sim/events.h"

namespace sim {

enum class EventOutcome : uint8_t {
  Confirmed,  // the tick's verified simulation raised the event again
  Cancelled,  // it did not: undo whatever the delivery started
};

class EventDispatcher {
 public:
  using ListenerId = int32_t;

  // fn(const E&) for every delivered event of class E or derived from it.
  template <class E, class Fn>
  ListenerId Listen(Fn fn) {
    return Add(E::ID, [fn = std::move(fn)](const EventBase& e) { fn(static_cast<const E&>(e)); }, {});
  }

  // fn(const EventKey&, EventOutcome) when a non-synced event of class E (or
  // derived) that was delivered from a predicted frame is settled by the
  // verified simulation of its tick.
  template <class E, class Fn>
  ListenerId ListenOutcome(Fn fn) {
    return Add(E::ID, {}, std::move(fn));
  }

  void Remove(ListenerId id);

  // Called by the ledger.
  void Deliver(const EventBase& e, const EventClassInfo& info);
  void Notify(const EventKey& key, const EventClassInfo& info, EventOutcome outcome);

 private:
  using EventFn = std::function<void(const EventBase&)>;
  using OutcomeFn = std::function<void(const EventKey&, EventOutcome)>;
  struct Listener {
    ListenerId id;
    int32_t classId;
    bool removed;
    EventFn onEvent;
    OutcomeFn onOutcome;
  };

  ListenerId Add(int32_t classId, EventFn onEvent, OutcomeFn onOutcome);
  std::vector<Listener>* ListenersOf(int32_t classId);
  template <class Call>
  void ForChain(const EventClassInfo& info, Call&& call);
  void Settle();

  std::vector<std::vector<Listener>> byClass_;  // index: class id + 1 (EventBase is -1)
  std::vector<Listener> added_;                 // registered during a call
  ListenerId nextId_ = 1;
  int depth_ = 0;
  bool anyRemoved_ = false;
};

}  // namespace sim

// EventSubscriptions: one owner component's listeners of simulation events,
// kept across games. A listener is registered on every running game at once
// and on every later game when it starts (before its first tick), in
// registration order. The owner is held weakly: once it is destroyed, or on
// its way out, nothing of it is called, and its listeners go with this
// object. A listener that throws is logged with the owner's names and the
// delivery goes on.
//
// Event records and their frames are valid only during the call.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/weak.h"
#include "platform/sim/event_dispatcher.h"
#include "platform/sim/session/session.h"
#include "platform/view/guarded_call.h"

namespace view {

class EventSubscriptions {
 public:
  explicit EventSubscriptions(engine::Component* owner);
  ~EventSubscriptions();
  EventSubscriptions(const EventSubscriptions&) = delete;
  EventSubscriptions& operator=(const EventSubscriptions&) = delete;

  // fn(const E&) for every delivered event of class E or derived from it.
  template <class E, class Fn>
  void Listen(Fn fn) {
    Add([owner = owner_, fn = std::move(fn)](sim::EventDispatcher& d) {
      return d.Listen<E>([owner, fn](const E& e) {
        if (Callable(owner.get())) CallGuarded(owner.get(), "event listener", [&] { fn(e); });
      });
    });
  }

  // fn(key, outcome) for every confirm and cancel notice.
  template <class Fn>
  void ListenOutcome(Fn fn) {
    Add([owner = owner_, fn = std::move(fn)](sim::EventDispatcher& d) {
      return d.ListenOutcome<sim::EventBase>([owner, fn](const sim::EventKey& key, sim::EventOutcome outcome) {
        if (Callable(owner.get())) CallGuarded(owner.get(), "event notice listener", [&] { fn(key, outcome); });
      });
    });
  }

  // Drops every listener.
  void Clear();

  // The runner's: a game starts, or ends.
  static void AttachAll(sim::Session& session);
  static void DetachAll(sim::Session& session);

 private:
  using Attach = std::function<sim::EventDispatcher::ListenerId(sim::EventDispatcher&)>;
  struct Binding {
    sim::Session* session;
    sim::EventDispatcher::ListenerId id;
  };

  void Add(Attach attach);

  engine::Weak<engine::Component> owner_;
  std::vector<Attach> attaches_;
  std::vector<Binding> bindings_;
};

}  // namespace view

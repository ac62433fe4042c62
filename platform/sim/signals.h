// Signals: how the systems of a frame call each other within a tick.
//
// A signal is an interface with exactly one operation, taking the frame first:
//
//   struct ISignalOnGoal : sim::Signal<ISignalOnGoal> {
//     virtual void OnGoal(sim::Frame& f, sim::EntityRef goal, sim::EntityRef ball) = 0;
//   };
//
// A system handles it by implementing the interface, and code in a tick raises
// it with
//
//   sim::Raise(f, &ISignalOnGoal::OnGoal, goal, ball);
//
// which calls the operation on every system of the frame's list that
// implements it and is enabled at the moment the call reaches it, in list
// order, before returning. Handlers may raise further signals (depth first,
// re-entrant). An argument that the operation takes by value reaches every
// handler as a fresh copy of the raiser's value; one taken by reference (a
// component in the frame) is shared, so a change made by one handler is seen by
// the next. Signals return nothing: a raiser that needs an outcome reads the
// frame afterwards.
//
// Dispatch allocates nothing: the handler arrays are built once, when the
// system list is built (system_list.h).
#pragma once

#include <cstdint>

#include "platform/sim/system_list.h"

namespace sim {

class Frame;
class System;

namespace signal_detail {

using CastFn = void* (*)(System*);
// Adds a signal interface to the process-wide table of interfaces; its id is
// its position. Called once per interface, the first time its id is needed.
int Register(CastFn cast);

template <class I>
void* CastTo(System* s) {
  return dynamic_cast<I*>(s);  // the interface's own address, or null
}

}  // namespace signal_detail

// The process-wide id of a signal interface. Ids are only used to index handler
// arrays in memory and never reach the frame, so their order does not matter.
template <class I>
int SignalId() {
  static const int id = signal_detail::Register(&signal_detail::CastTo<I>);
  return id;
}

// The base of every signal interface. Constructing a system that implements
// the interface registers it, so every interface of a system exists before
// any list holding that system builds its handler arrays.
template <class Self>
struct Signal {
 protected:
  Signal() { (void)SignalId<Self>(); }
  ~Signal() = default;
};

// Calls `op` on every enabled system of the frame's list that implements I.
template <class I, class... Params, class... Args>
void Raise(Frame& f, void (I::*op)(Frame&, Params...), Args&&... args) {
  const SystemList& list = SystemsOf(f);
  for (const SignalHandler& h : list.Handlers(SignalId<I>())) {
    // Judged when the dispatch reaches the system: an earlier handler may have
    // enabled or disabled it. Arguments are passed as lvalues so that no
    // handler can move a value away from the next one.
    if (list.IsEnabled(f, h.system)) (static_cast<I*>(h.target)->*op)(f, args...);
  }
}

}  // namespace sim

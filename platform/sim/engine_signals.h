// The signals the platform itself raises. They are dispatched like the game's
// own: to every enabled system implementing them, in list order.
#pragma once

#include <cstdint>

#include "platform/sim/commands.h"
#include "platform/sim/component.h"
#include "platform/sim/entity.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/signals.h"

namespace sim {

// A player slot (0 to 7) connected or disconnected at this tick, raised by the
// player-connection system from the frame's connection bits.
struct ISignalOnPlayerConnected : Signal<ISignalOnPlayerConnected> {
  virtual void OnPlayerConnected(Frame& f, int32_t player) = 0;
};
struct ISignalOnPlayerDisconnected : Signal<ISignalOnPlayerDisconnected> {
  virtual void OnPlayerDisconnected(Frame& f, int32_t player) = 0;
};

// A player record arrived for the slot and is now the frame's record for it;
// raised at the record's tick, before the systems update.
struct ISignalOnPlayerDataSet : Signal<ISignalOnPlayerDataSet> {
  virtual void OnPlayerDataSet(Frame& f, int32_t player) = 0;
};

// A player's debug command of this tick, handed on by the debug-command
// system in a developer session only.
struct ISignalOnDebugCommand : Signal<ISignalOnDebugCommand> {
  virtual void OnDebugCommand(Frame& f, int32_t player, DebugCommand command) = 0;
};

// Component notices, per component type T: raised inside the frame store's
// Add and Remove, and for each component of an entity destroyed at the end of
// the tick. `component` is the stored component.
template <class T>
struct ISignalOnComponentAdded;
template <class T>
struct ISignalOnComponentRemoved;

namespace signal_detail {
using ComponentTypeFn = int32_t (*)();
using ComponentInvokeFn = void (*)(void* target, Frame& f, EntityRef entity, void* component);
// Tells the system lists which signal carries the notices of a component type.
void RegisterComponentRoute(int signalId, ComponentTypeFn type, bool added, ComponentInvokeFn invoke);

template <class T>
void InvokeAdded(void* target, Frame& f, EntityRef e, void* c) {
  static_cast<ISignalOnComponentAdded<T>*>(target)->OnAdded(f, e, *static_cast<T*>(c));
}
template <class T>
void InvokeRemoved(void* target, Frame& f, EntityRef e, void* c) {
  static_cast<ISignalOnComponentRemoved<T>*>(target)->OnRemoved(f, e, *static_cast<T*>(c));
}
template <class I, class T, bool kAdded>
void RouteOnce() {
  static const bool routed = (RegisterComponentRoute(SignalId<I>(), &ComponentIdOf<T>, kAdded,
                                                     kAdded ? &InvokeAdded<T> : &InvokeRemoved<T>),
                              true);
  (void)routed;
}
}  // namespace signal_detail

template <class T>
struct ISignalOnComponentAdded : Signal<ISignalOnComponentAdded<T>> {
  virtual void OnAdded(Frame& f, EntityRef entity, T& component) = 0;

 protected:
  ISignalOnComponentAdded() { signal_detail::RouteOnce<ISignalOnComponentAdded, T, true>(); }
};

template <class T>
struct ISignalOnComponentRemoved : Signal<ISignalOnComponentRemoved<T>> {
  virtual void OnRemoved(Frame& f, EntityRef entity, T& component) = 0;

 protected:
  ISignalOnComponentRemoved() { signal_detail::RouteOnce<ISignalOnComponentRemoved, T, false>(); }
};

// Physics notices (raised by the physics system). `entity` is the trigger's or
// collider's owner, `other` the entity it met; a static map collider has no
// entity (None) and is named by its index.
struct TriggerInfo2D {
  EntityRef entity;
  EntityRef other;
  int32_t otherStaticIndex = -1;  // -1 when `other` is an entity
};

struct CollisionInfo2D {
  EntityRef entity;
  EntityRef other;
  bool otherIsStatic = false;
  int32_t otherStaticIndex = -1;
  FPVector2 contactPoint;  // the average of the contact points
};

struct ISignalOnTriggerEnter2D : Signal<ISignalOnTriggerEnter2D> {
  virtual void OnTriggerEnter2D(Frame& f, TriggerInfo2D info) = 0;
};
struct ISignalOnTriggerStay2D : Signal<ISignalOnTriggerStay2D> {
  virtual void OnTriggerStay2D(Frame& f, TriggerInfo2D info) = 0;
};
struct ISignalOnTriggerExit2D : Signal<ISignalOnTriggerExit2D> {
  virtual void OnTriggerExit2D(Frame& f, TriggerInfo2D info) = 0;
};
struct ISignalOnCollisionEnter2D : Signal<ISignalOnCollisionEnter2D> {
  virtual void OnCollisionEnter2D(Frame& f, CollisionInfo2D info) = 0;
};

}  // namespace sim

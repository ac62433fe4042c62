#pragma once

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"

namespace ts {

// The ball's state changes from outside its own update, and possession.
class BallSignalsSystem : public sim::System, public BallSignalsSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  BallSignalsSystem() : System("BallSignalsSystem") {}

  // Through the ball's BallBehaviour; an entity without a Ball is left alone.
  void BallEnterState(sim::Frame& f, sim::EntityRef entity, EBallState state) override;
  // The handover: a named old owner loses the ball (and so does the ball's
  // actual holder, should the raiser name another), a live new owner takes
  // it (Held, Timer 0, its Character.Ball), or, released to nobody, the ball
  // gets twice the live old owner's velocity. Then EventOnBallOwnerChanged.
  // An entity without a Ball changes nothing.
  void OnBallChangeOwner(sim::Frame& f, sim::EntityRef ball, sim::EntityRef oldOwner,
                         sim::EntityRef newOwner) override;
  // Every ball forgets the entity as holder, last and previous holder and
  // pass target.
  void OnPlayerEntityDestroyed(sim::Frame& f, sim::EntityRef entity, PlayerRef player) override;
};

}  // namespace ts

#pragma once

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"

namespace ts {

// What a kick does to the ball and to the kicker. The Kick component names
// the kick's KickBehaviour; a kick naming none stops the session (SimError).
// A shooter or ball that is no whole character or ball is left alone.
class KickSignalsSystem : public sim::System, public KickSignalsSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  KickSignalsSystem() : System("KickSignalsSystem") {}

  // Kick.Strength <- KickChargeCurve(strength x KickChargeMultiplier).
  void ChargeKick(sim::Frame& f, Kick& kick, sim::FP strength) override;
  void SetKickDirection(sim::Frame& f, Kick& kick, sim::FPVector2 direction) override;
  // The kick: the ball freed from a wall it sticks in, then the kicker's
  // side, the ball's side and EventOnBallKicked.
  void DoKick(sim::Frame& f, Kick& kick, sim::EntityRef shooter, sim::EntityRef ball) override;
  // The kicker steps onto the ball, lets it go and may not take it back
  // for its BallInteractionCooldownTime; EventCharacterDidKick.
  void DoKickFromCharacter(sim::Frame& f, Kick& kick, sim::EntityRef shooter, sim::EntityRef ball, bool perfectKick,
                           bool aerialKick) override;
  // The ball's flight: its velocity, 0.01 of lift, KickCharge, and Kick.
  void DoKickFromBall(sim::Frame& f, Kick& kick, sim::EntityRef ball, sim::FPVector2 velocity,
                      sim::FP height) override;
};

}  // namespace ts

#pragma once

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"

namespace ts {

// Turns deeds into badges. Every badge goes through AwardBadge, which raises
// its events and then OnBadgeAwarded, so the receiver's points, counter and
// on-fire charge are updated before the handler makes its next award. It
// comes before GoalSystem, BallSignalsSystem and CharacterSignalsSystem in
// list order and so sees the ball and the characters before they change.
class BadgeSystem : public sim::System, public BadgeSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  BadgeSystem() : System("BadgeSystem") {}

  void AwardBadge(sim::Frame& f, sim::EntityRef receiver, EBadges badge) override;
  // Goal, LobGoal or AerialGoal, OvertimeGoal, Assist, HatTrick.
  void OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef ballEntity, sim::EntityRef scorerEntity) override;
  // Dodge to the tackled, or Steal to the tackler.
  void GotTackledResponse(sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled, sim::FPVector2 vector) override;
  void DidStompResponse(sim::Frame& f, sim::EntityRef jumpingPlayer) override;
  void KnockbackPlayer(sim::Frame& f, sim::EntityRef instigator, sim::EntityRef target, sim::FPVector2 knockback,
                       sim::FP duration, sim::FP friction, bool applyOppositeForceToInstigator) override;
  // TapPass to the passer, or Save to the new owner.
  void OnBallChangeOwner(sim::Frame& f, sim::EntityRef ball, sim::EntityRef oldOwner, sim::EntityRef newOwner) override;
  // At MatchEnding: MVP, then Lose and Win.
  void OnGameStateChanged(sim::Frame& f, EGameState oldState, EGameState newState) override;
  void BecomeOnFire(sim::Frame& f, sim::EntityRef entity) override;
};

}  // namespace ts

#pragma once

#include "platform/sim/frame.h"
#include "platform/sim/physics_collider.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"

namespace ts {

// What a tackle, a stomp, a knockback or a goal-area boundary does to the
// characters (character_signals_system.cpp). A tackle's tuning is the tackled
// character's ASCharacter, a stomp's the stomper's.
class CharacterSignalsSystem : public sim::System, public CharacterSignalsSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::Signals;
  CharacterSignalsSystem() : System("CharacterSignalsSystem") {}

  // Both responses, then, while the tackled one's stun runs,
  // EventCharacterDidTackle and the ball it holds to the tackler.
  void OnTacklePlayer(sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled, sim::FPVector2 vector) override;
  // The tackled side: immune when Tackled or Exhausted; no hit in a head-on
  // clash or while its dodge buffer is on outside the enemy goal area; else
  // the stun (the steal's or the lighter one) and its events.
  void GotTackledResponse(sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled,
                          sim::FPVector2 vector) override;
  // The tackler side: a head-on clash knocks both back; a dodge hops.
  void DidTackleResponse(sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled,
                         sim::FPVector2 vector) override;
  void OnGoombaStompPlayer(sim::Frame& f, sim::EntityRef jumping, sim::EntityRef stomped) override;
  void GotStompedResponse(sim::Frame& f, sim::EntityRef stomped, sim::EntityRef jumping) override;
  // The stomper bounces off with JumpStompVelocity and half a stamina bar.
  void DidStompResponse(sim::Frame& f, sim::EntityRef jumping) override;
  // A live target slides off along `knockback` for `duration` with
  // `friction`; with `applyOppositeForceToInstigator` the instigator recoils.
  void KnockbackPlayer(sim::Frame& f, sim::EntityRef instigator, sim::EntityRef target, sim::FPVector2 knockback,
                       sim::FP duration, sim::FP friction, bool applyOppositeForceToInstigator) override;
  // A goal area (a TeamLink, neither Goal nor Character) owning the trigger,
  // met by a character.
  void OnTriggerEnter2D(sim::Frame& f, sim::TriggerInfo2D info) override;
  void OnTriggerExit2D(sim::Frame& f, sim::TriggerInfo2D info) override;
  // InGoalArea in the own team's area, InEnemyGoalArea in the other's; the
  // own area raises EventOnEnterGoalArea.
  static void OnCharacterEnteredGoalArea(sim::Frame& f, sim::EntityRef character, sim::EntityRef area);
  // Leaving any area clears both flags, even inside another one.
  static void OnCharacterLeftGoalArea(sim::Frame& f, sim::EntityRef character, sim::EntityRef area);
};

}  // namespace ts

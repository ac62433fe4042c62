// The match's 61 signals: how its systems call each other within a tick.
//
// Each signal is an interface with one operation, taking the frame first. A
// system handles the signal by implementing the interface (system_handlers.h
// lists which system handles which); code in a tick raises it through the
// operation of the same name in ts::signals, which takes the frame first:
//
//   signals::OnGoal(f, goal, ball, scorer);
//
// which calls every enabled system implementing it, in system-list order,
// before returning. A value record reaches each handler as its own copy; a
// Kick or Ball argument is the component in the frame, so a change one
// handler makes is seen by the next and stays. Signals that nothing raises or
// handles are declared all the same, in their fixed order.
#pragma once

#include <cstdint>

#include "platform/sim/entity.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame.h"
#include "platform/sim/signals.h"
#include "simulation/state/bool32.h"
#include "simulation/state/components.h"
#include "simulation/state/enums.h"
#include "simulation/state/records.h"

namespace ts {

// An ability slot was activated.
struct ISignalOnAbilityActivated : sim::Signal<ISignalOnAbilityActivated> {
  virtual void OnAbilityActivated(sim::Frame& f, Ability ability) = 0;
};

// An ability slot ended.
struct ISignalOnAbilityDeactivated : sim::Signal<ISignalOnAbilityDeactivated> {
  virtual void OnAbilityDeactivated(sim::Frame& f, Ability ability) = 0;
};

// An active ability ticked.
struct ISignalOnAbilityUpdate : sim::Signal<ISignalOnAbilityUpdate> {
  virtual void OnAbilityUpdate(sim::Frame& f, Ability ability) = 0;
};

// Put a placed item into a new life state.
struct ISignalChangeDeployableState : sim::Signal<ISignalChangeDeployableState> {
  virtual void ChangeDeployableState(sim::Frame& f, sim::EntityRef entity, EDeployableState newState) = 0;
};

// A character showed an emote.
struct ISignalOnShowEmote : sim::Signal<ISignalOnShowEmote> {
  virtual void OnShowEmote(sim::Frame& f, sim::EntityRef entity, int32_t emoteIndex) = 0;
};

// Colour the field within `radius` of `center` for a team.
struct ISignalSplatField : sim::Signal<ISignalSplatField> {
  virtual void SplatField(sim::Frame& f, sim::FPVector2 center, int32_t radius, int32_t team) = 0;
};

// As SplatField, sparing the cell of index `idxToExclude`.
struct ISignalSplatFieldExclude : sim::Signal<ISignalSplatFieldExclude> {
  virtual void SplatFieldExclude(sim::Frame& f, sim::FPVector2 center, int32_t radius, int32_t idxToExclude,
                                 int32_t team) = 0;
};

// Colour a cross of field rows and columns through `center`.
struct ISignalSplatFieldCross : sim::Signal<ISignalSplatFieldCross> {
  virtual void SplatFieldCross(sim::Frame& f, sim::FPVector2 center, int32_t team) = 0;
};

// Colour the cell at a world position.
struct ISignalColorCel : sim::Signal<ISignalColorCel> {
  virtual void ColorCel(sim::Frame& f, sim::FPVector2 worldPos, int32_t team) = 0;
};

// Colour the cell of an index.
struct ISignalColorCelIdx : sim::Signal<ISignalColorCelIdx> {
  virtual void ColorCelIdx(sim::Frame& f, int32_t idx, int32_t team) = 0;
};

// A player's entity was created.
struct ISignalOnPlayerEntityCreated : sim::Signal<ISignalOnPlayerEntityCreated> {
  virtual void OnPlayerEntityCreated(sim::Frame& f, sim::EntityRef playerEntity, PlayerRef player) = 0;
};

// A player's entity was destroyed.
struct ISignalOnPlayerEntityDestroyed : sim::Signal<ISignalOnPlayerEntityDestroyed> {
  virtual void OnPlayerEntityDestroyed(sim::Frame& f, sim::EntityRef playerEntity, PlayerRef player) = 0;
};

// The match ball was created.
struct ISignalOnBallEntitySetup : sim::Signal<ISignalOnBallEntitySetup> {
  virtual void OnBallEntitySetup(sim::Frame& f, sim::EntityRef ballEntity) = 0;
};

// The match state changes; Game.state still holds the old one.
struct ISignalOnGameStateChanged : sim::Signal<ISignalOnGameStateChanged> {
  virtual void OnGameStateChanged(sim::Frame& f, EGameState oldState, EGameState newState) = 0;
};

// A player took over a character.
struct ISignalOnPlayerLinkedToCharacter : sim::Signal<ISignalOnPlayerLinkedToCharacter> {
  virtual void OnPlayerLinkedToCharacter(sim::Frame& f, sim::EntityRef playerEntity, PlayerRef player) = 0;
};

// The ball entered a goal; the scorer is the ball's last holder.
struct ISignalOnGoal : sim::Signal<ISignalOnGoal> {
  virtual void OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef ballEntity,
                      sim::EntityRef scorerEntity) = 0;
};

// Set a team's goal count to a new total.
struct ISignalChangeGoals : sim::Signal<ISignalChangeGoals> {
  virtual void ChangeGoals(sim::Frame& f, int32_t teamIndex, int32_t newGoals) = 0;
};

// A team's goal count was stored.
struct ISignalOnGoalsChanged : sim::Signal<ISignalOnGoalsChanged> {
  virtual void OnGoalsChanged(sim::Frame& f, int32_t teamIndex, int32_t newGoals) = 0;
};

// Set an entity's health.
struct ISignalSetHealthInternal : sim::Signal<ISignalSetHealthInternal> {
  virtual void SetHealthInternal(sim::Frame& f, sim::EntityRef entity, sim::FP health) = 0;
};

// An entity's health changed.
struct ISignalOnHealthChanged : sim::Signal<ISignalOnHealthChanged> {
  virtual void OnHealthChanged(sim::Frame& f, sim::EntityRef entity, sim::FP oldHealth,
                               sim::FP newHealth) = 0;
};

// Add or refresh a modifier source on an entity.
struct ISignalAddModifier : sim::Signal<ISignalAddModifier> {
  virtual void AddModifier(sim::Frame& f, sim::EntityRef entity, EModifier modifier, EModifierSource source,
                           ModifierSource sourceData) = 0;
};

// Remove a modifier source.
struct ISignalRemoveModifier : sim::Signal<ISignalRemoveModifier> {
  virtual void RemoveModifier(sim::Frame& f, sim::EntityRef entity, EModifier modifier,
                              EModifierSource source) = 0;
};

// A match event started.
struct ISignalOnMatchEventActivated : sim::Signal<ISignalOnMatchEventActivated> {
  virtual void OnMatchEventActivated(sim::Frame& f, MatchEvent matchEvent) = 0;
};

// A match event ended.
struct ISignalOnMatchEventDeactivated : sim::Signal<ISignalOnMatchEventDeactivated> {
  virtual void OnMatchEventDeactivated(sim::Frame& f, MatchEvent matchEvent) = 0;
};

// An active match event ticked.
struct ISignalOnMatchEventUpdate : sim::Signal<ISignalOnMatchEventUpdate> {
  virtual void OnMatchEventUpdate(sim::Frame& f, MatchEvent matchEvent) = 0;
};

// A character's on-fire charge reached its maximum.
struct ISignalBecomeOnFire : sim::Signal<ISignalBecomeOnFire> {
  virtual void BecomeOnFire(sim::Frame& f, sim::EntityRef entity) = 0;
};

// Award a badge to a character.
struct ISignalAwardBadge : sim::Signal<ISignalAwardBadge> {
  virtual void AwardBadge(sim::Frame& f, sim::EntityRef receiver, EBadges badge) = 0;
};

// A badge was awarded.
struct ISignalOnBadgeAwarded : sim::Signal<ISignalOnBadgeAwarded> {
  virtual void OnBadgeAwarded(sim::Frame& f, sim::EntityRef receivingEntity, EBadges badge) = 0;
};

// Set a character's personal score to a new total.
struct ISignalChangeScore : sim::Signal<ISignalChangeScore> {
  virtual void ChangeScore(sim::Frame& f, sim::EntityRef entity, int32_t newScore) = 0;
};

// Set one scoreboard counter of a character to a new total.
struct ISignalChangeScoreboardStat : sim::Signal<ISignalChangeScoreboardStat> {
  virtual void ChangeScoreboardStat(sim::Frame& f, sim::EntityRef entity, EScoreboardStats stat,
                                    int32_t newCount) = 0;
};

// Put an entity on a spawn point: the index among its kind's points (a character's is team x 3 + slot).
struct ISignalRespawnEntity : sim::Signal<ISignalRespawnEntity> {
  virtual void RespawnEntity(sim::Frame& f, sim::EntityRef entity, int32_t spawnPointIndex) = 0;
};

// Put every character on its spawn point.
struct ISignalRespawnAllPlayers : sim::Signal<ISignalRespawnAllPlayers> {
  virtual void RespawnAllPlayers(sim::Frame& f) = 0;
};

// Put the ball on its spawn point.
struct ISignalRespawnBall : sim::Signal<ISignalRespawnBall> {
  virtual void RespawnBall(sim::Frame& f) = 0;
};

// An entity was put on a spawn point.
struct ISignalOnEntityRespawned : sim::Signal<ISignalOnEntityRespawned> {
  virtual void OnEntityRespawned(sim::Frame& f, sim::EntityRef entity) = 0;
};

// Put an entity into a team.
struct ISignalAddEntityToTeam : sim::Signal<ISignalAddEntityToTeam> {
  virtual void AddEntityToTeam(sim::Frame& f, sim::EntityRef entity, int32_t team) = 0;
};

// Take an entity out of its team.
struct ISignalRemoveEntityFromTeam : sim::Signal<ISignalRemoveEntityFromTeam> {
  virtual void RemoveEntityFromTeam(sim::Frame& f, sim::EntityRef entity) = 0;
};

// An entity joined a team.
struct ISignalOnEntityAddedToTeam : sim::Signal<ISignalOnEntityAddedToTeam> {
  virtual void OnEntityAddedToTeam(sim::Frame& f, sim::EntityRef entity, int32_t team) = 0;
};

// An entity left the team of that index.
struct ISignalOnEntityRemovedFromTeam : sim::Signal<ISignalOnEntityRemovedFromTeam> {
  virtual void OnEntityRemovedFromTeam(sim::Frame& f, sim::EntityRef entity, int32_t team) = 0;
};

// The tutorial's dialogue was acknowledged.
struct ISignalExhaustedDialogue : sim::Signal<ISignalExhaustedDialogue> {
  virtual void ExhaustedDialogue(sim::Frame& f) = 0;
};

// A tutorial step ended.
struct ISignalStepCompleted : sim::Signal<ISignalStepCompleted> {
  virtual void StepCompleted(sim::Frame& f, TrainingStep stepCompleted) = 0;
};

// A sub-step of a tutorial step ended.
struct ISignalSubstepCompleted : sim::Signal<ISignalSubstepCompleted> {
  virtual void SubstepCompleted(sim::Frame& f, TrainingStep substepCompleted) = 0;
};

// A waypoint changed state.
struct ISignalOnWaypointStateChanged : sim::Signal<ISignalOnWaypointStateChanged> {
  virtual void OnWaypointStateChanged(sim::Frame& f, sim::EntityRef waypointEntity, EWaypointState oldState,
                                      EWaypointState newState) = 0;
};

// An entity reached a waypoint.
struct ISignalOnWaypointTriggered : sim::Signal<ISignalOnWaypointTriggered> {
  virtual void OnWaypointTriggered(sim::Frame& f, sim::EntityRef waypointEntity,
                                   sim::EntityRef triggeringEntity) = 0;
};

// The ball gets a new holder, or none when it is released.
struct ISignalOnBallChangeOwner : sim::Signal<ISignalOnBallChangeOwner> {
  virtual void OnBallChangeOwner(sim::Frame& f, sim::EntityRef ball_ref, sim::EntityRef old_owner_ref,
                                 sim::EntityRef new_owner_ref) = 0;
};

// A tackle hit a character; `tackle_vec` is the unit vector opposite the tackler's horizontal velocity.
struct ISignalOnTacklePlayer : sim::Signal<ISignalOnTacklePlayer> {
  virtual void OnTacklePlayer(sim::Frame& f, sim::EntityRef tackler_ref, sim::EntityRef tackled_ref,
                              sim::FPVector2 tackle_vec) = 0;
};

// The tackled side of a tackle.
struct ISignalGotTackledResponse : sim::Signal<ISignalGotTackledResponse> {
  virtual void GotTackledResponse(sim::Frame& f, sim::EntityRef tackler_ref, sim::EntityRef tackled_ref,
                                  sim::FPVector2 tackleVector) = 0;
};

// The tackler's side of a tackle.
struct ISignalDidTackleResponse : sim::Signal<ISignalDidTackleResponse> {
  virtual void DidTackleResponse(sim::Frame& f, sim::EntityRef tackler_ref, sim::EntityRef tackled_ref,
                                 sim::FPVector2 tackleVector) = 0;
};

// A character was tackled, holding the ball or not.
struct ISignalCharacterGotTackled : sim::Signal<ISignalCharacterGotTackled> {
  virtual void CharacterGotTackled(sim::Frame& f, sim::EntityRef tackled_ref, bool withBall) = 0;
};

// A character landed on another.
struct ISignalOnGoombaStompPlayer : sim::Signal<ISignalOnGoombaStompPlayer> {
  virtual void OnGoombaStompPlayer(sim::Frame& f, sim::EntityRef jumping_player,
                                   sim::EntityRef stomped_player) = 0;
};

// The stomper's side of a stomp.
struct ISignalDidStompResponse : sim::Signal<ISignalDidStompResponse> {
  virtual void DidStompResponse(sim::Frame& f, sim::EntityRef jumping_player) = 0;
};

// The stomped side of a stomp.
struct ISignalGotStompedResponse : sim::Signal<ISignalGotStompedResponse> {
  virtual void GotStompedResponse(sim::Frame& f, sim::EntityRef stomped_player,
                                  sim::EntityRef jumping_player) = 0;
};

// The ball was kicked.
struct ISignalOnKick : sim::Signal<ISignalOnKick> {
  virtual void OnKick(sim::Frame& f, Ball& ball) = 0;
};

// Set the strength of a kick being charged.
struct ISignalChargeKick : sim::Signal<ISignalChargeKick> {
  virtual void ChargeKick(sim::Frame& f, Kick& kick, sim::FP strength) = 0;
};

// Set a kick's direction.
struct ISignalSetKickDirection : sim::Signal<ISignalSetKickDirection> {
  virtual void SetKickDirection(sim::Frame& f, Kick& kick, sim::FPVector2 direction) = 0;
};

// Release a kick.
struct ISignalDoKick : sim::Signal<ISignalDoKick> {
  virtual void DoKick(sim::Frame& f, Kick& kick, sim::EntityRef shooter, sim::EntityRef ballShot) = 0;
};

// The kicker's side of a kick.
struct ISignalDoKickFromCharacter : sim::Signal<ISignalDoKickFromCharacter> {
  virtual void DoKickFromCharacter(sim::Frame& f, Kick& kick, sim::EntityRef shooter, sim::EntityRef ballShot,
                                   bool perfectKick, bool aerialKick) = 0;
};

// The ball's side of a kick: its initial horizontal and vertical velocity.
struct ISignalDoKickFromBall : sim::Signal<ISignalDoKickFromBall> {
  virtual void DoKickFromBall(sim::Frame& f, Kick& kick, sim::EntityRef ballShot, sim::FPVector2 velocity,
                              sim::FP height) = 0;
};

// Push a character away: `knockback` is the target's new horizontal velocity.
struct ISignalKnockbackPlayer : sim::Signal<ISignalKnockbackPlayer> {
  virtual void KnockbackPlayer(sim::Frame& f, sim::EntityRef instigator, sim::EntityRef target,
                               sim::FPVector2 knockback, sim::FP duration, sim::FP friction,
                               bool applyOppositeForceToInstigator) = 0;
};

// Switch the ball to a state.
struct ISignalBallEnterState : sim::Signal<ISignalBallEnterState> {
  virtual void BallEnterState(sim::Frame& f, sim::EntityRef entity, EBallState state) = 0;
};

// Switch a character to a state.
struct ISignalSwitchCharacterState : sim::Signal<ISignalSwitchCharacterState> {
  virtual void SwitchCharacterState(sim::Frame& f, sim::EntityRef entity, ECharacterState state) = 0;
};

// A character's state changes; Character.CurrentState still holds the old one.
struct ISignalOnCharacterStateChanged : sim::Signal<ISignalOnCharacterStateChanged> {
  virtual void OnCharacterStateChanged(sim::Frame& f, sim::EntityRef entity, ECharacterState oldState,
                                       ECharacterState newState) = 0;
};

// The dispatch operations, one per signal.
namespace signals {

inline void OnAbilityActivated(sim::Frame& f, Ability ability) {
  sim::Raise(f, &ISignalOnAbilityActivated::OnAbilityActivated, ability);
}
inline void OnAbilityDeactivated(sim::Frame& f, Ability ability) {
  sim::Raise(f, &ISignalOnAbilityDeactivated::OnAbilityDeactivated, ability);
}
inline void OnAbilityUpdate(sim::Frame& f, Ability ability) {
  sim::Raise(f, &ISignalOnAbilityUpdate::OnAbilityUpdate, ability);
}
inline void ChangeDeployableState(sim::Frame& f, sim::EntityRef entity, EDeployableState newState) {
  sim::Raise(f, &ISignalChangeDeployableState::ChangeDeployableState, entity, newState);
}
inline void OnShowEmote(sim::Frame& f, sim::EntityRef entity, int32_t emoteIndex) {
  sim::Raise(f, &ISignalOnShowEmote::OnShowEmote, entity, emoteIndex);
}
inline void SplatField(sim::Frame& f, sim::FPVector2 center, int32_t radius, int32_t team) {
  sim::Raise(f, &ISignalSplatField::SplatField, center, radius, team);
}
inline void SplatFieldExclude(sim::Frame& f, sim::FPVector2 center, int32_t radius, int32_t idxToExclude,
                              int32_t team) {
  sim::Raise(f, &ISignalSplatFieldExclude::SplatFieldExclude, center, radius, idxToExclude, team);
}
inline void SplatFieldCross(sim::Frame& f, sim::FPVector2 center, int32_t team) {
  sim::Raise(f, &ISignalSplatFieldCross::SplatFieldCross, center, team);
}
inline void ColorCel(sim::Frame& f, sim::FPVector2 worldPos, int32_t team) {
  sim::Raise(f, &ISignalColorCel::ColorCel, worldPos, team);
}
inline void ColorCelIdx(sim::Frame& f, int32_t idx, int32_t team) {
  sim::Raise(f, &ISignalColorCelIdx::ColorCelIdx, idx, team);
}
inline void OnPlayerEntityCreated(sim::Frame& f, sim::EntityRef playerEntity, PlayerRef player) {
  sim::Raise(f, &ISignalOnPlayerEntityCreated::OnPlayerEntityCreated, playerEntity, player);
}
inline void OnPlayerEntityDestroyed(sim::Frame& f, sim::EntityRef playerEntity, PlayerRef player) {
  sim::Raise(f, &ISignalOnPlayerEntityDestroyed::OnPlayerEntityDestroyed, playerEntity, player);
}
inline void OnBallEntitySetup(sim::Frame& f, sim::EntityRef ballEntity) {
  sim::Raise(f, &ISignalOnBallEntitySetup::OnBallEntitySetup, ballEntity);
}
inline void OnGameStateChanged(sim::Frame& f, EGameState oldState, EGameState newState) {
  sim::Raise(f, &ISignalOnGameStateChanged::OnGameStateChanged, oldState, newState);
}
inline void OnPlayerLinkedToCharacter(sim::Frame& f, sim::EntityRef playerEntity, PlayerRef player) {
  sim::Raise(f, &ISignalOnPlayerLinkedToCharacter::OnPlayerLinkedToCharacter, playerEntity, player);
}
inline void OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef ballEntity,
                   sim::EntityRef scorerEntity) {
  sim::Raise(f, &ISignalOnGoal::OnGoal, goalEntity, ballEntity, scorerEntity);
}
inline void ChangeGoals(sim::Frame& f, int32_t teamIndex, int32_t newGoals) {
  sim::Raise(f, &ISignalChangeGoals::ChangeGoals, teamIndex, newGoals);
}
inline void OnGoalsChanged(sim::Frame& f, int32_t teamIndex, int32_t newGoals) {
  sim::Raise(f, &ISignalOnGoalsChanged::OnGoalsChanged, teamIndex, newGoals);
}
inline void SetHealthInternal(sim::Frame& f, sim::EntityRef entity, sim::FP health) {
  sim::Raise(f, &ISignalSetHealthInternal::SetHealthInternal, entity, health);
}
inline void OnHealthChanged(sim::Frame& f, sim::EntityRef entity, sim::FP oldHealth, sim::FP newHealth) {
  sim::Raise(f, &ISignalOnHealthChanged::OnHealthChanged, entity, oldHealth, newHealth);
}
inline void AddModifier(sim::Frame& f, sim::EntityRef entity, EModifier modifier, EModifierSource source,
                        ModifierSource sourceData) {
  sim::Raise(f, &ISignalAddModifier::AddModifier, entity, modifier, source, sourceData);
}
inline void RemoveModifier(sim::Frame& f, sim::EntityRef entity, EModifier modifier, EModifierSource source) {
  sim::Raise(f, &ISignalRemoveModifier::RemoveModifier, entity, modifier, source);
}
inline void OnMatchEventActivated(sim::Frame& f, MatchEvent matchEvent) {
  sim::Raise(f, &ISignalOnMatchEventActivated::OnMatchEventActivated, matchEvent);
}
inline void OnMatchEventDeactivated(sim::Frame& f, MatchEvent matchEvent) {
  sim::Raise(f, &ISignalOnMatchEventDeactivated::OnMatchEventDeactivated, matchEvent);
}
inline void OnMatchEventUpdate(sim::Frame& f, MatchEvent matchEvent) {
  sim::Raise(f, &ISignalOnMatchEventUpdate::OnMatchEventUpdate, matchEvent);
}
inline void BecomeOnFire(sim::Frame& f, sim::EntityRef entity) {
  sim::Raise(f, &ISignalBecomeOnFire::BecomeOnFire, entity);
}
inline void AwardBadge(sim::Frame& f, sim::EntityRef receiver, EBadges badge) {
  sim::Raise(f, &ISignalAwardBadge::AwardBadge, receiver, badge);
}
inline void OnBadgeAwarded(sim::Frame& f, sim::EntityRef receivingEntity, EBadges badge) {
  sim::Raise(f, &ISignalOnBadgeAwarded::OnBadgeAwarded, receivingEntity, badge);
}
inline void ChangeScore(sim::Frame& f, sim::EntityRef entity, int32_t newScore) {
  sim::Raise(f, &ISignalChangeScore::ChangeScore, entity, newScore);
}
inline void ChangeScoreboardStat(sim::Frame& f, sim::EntityRef entity, EScoreboardStats stat,
                                 int32_t newCount) {
  sim::Raise(f, &ISignalChangeScoreboardStat::ChangeScoreboardStat, entity, stat, newCount);
}
inline void RespawnEntity(sim::Frame& f, sim::EntityRef entity, int32_t spawnPointIndex) {
  sim::Raise(f, &ISignalRespawnEntity::RespawnEntity, entity, spawnPointIndex);
}
inline void RespawnAllPlayers(sim::Frame& f) { sim::Raise(f, &ISignalRespawnAllPlayers::RespawnAllPlayers); }
inline void RespawnBall(sim::Frame& f) { sim::Raise(f, &ISignalRespawnBall::RespawnBall); }
inline void OnEntityRespawned(sim::Frame& f, sim::EntityRef entity) {
  sim::Raise(f, &ISignalOnEntityRespawned::OnEntityRespawned, entity);
}
inline void AddEntityToTeam(sim::Frame& f, sim::EntityRef entity, int32_t team) {
  sim::Raise(f, &ISignalAddEntityToTeam::AddEntityToTeam, entity, team);
}
inline void RemoveEntityFromTeam(sim::Frame& f, sim::EntityRef entity) {
  sim::Raise(f, &ISignalRemoveEntityFromTeam::RemoveEntityFromTeam, entity);
}
inline void OnEntityAddedToTeam(sim::Frame& f, sim::EntityRef entity, int32_t team) {
  sim::Raise(f, &ISignalOnEntityAddedToTeam::OnEntityAddedToTeam, entity, team);
}
inline void OnEntityRemovedFromTeam(sim::Frame& f, sim::EntityRef entity, int32_t team) {
  sim::Raise(f, &ISignalOnEntityRemovedFromTeam::OnEntityRemovedFromTeam, entity, team);
}
inline void ExhaustedDialogue(sim::Frame& f) { sim::Raise(f, &ISignalExhaustedDialogue::ExhaustedDialogue); }
inline void StepCompleted(sim::Frame& f, TrainingStep stepCompleted) {
  sim::Raise(f, &ISignalStepCompleted::StepCompleted, stepCompleted);
}
inline void SubstepCompleted(sim::Frame& f, TrainingStep substepCompleted) {
  sim::Raise(f, &ISignalSubstepCompleted::SubstepCompleted, substepCompleted);
}
inline void OnWaypointStateChanged(sim::Frame& f, sim::EntityRef waypointEntity, EWaypointState oldState,
                                   EWaypointState newState) {
  sim::Raise(f, &ISignalOnWaypointStateChanged::OnWaypointStateChanged, waypointEntity, oldState, newState);
}
inline void OnWaypointTriggered(sim::Frame& f, sim::EntityRef waypointEntity,
                                sim::EntityRef triggeringEntity) {
  sim::Raise(f, &ISignalOnWaypointTriggered::OnWaypointTriggered, waypointEntity, triggeringEntity);
}
inline void OnBallChangeOwner(sim::Frame& f, sim::EntityRef ball_ref, sim::EntityRef old_owner_ref,
                              sim::EntityRef new_owner_ref) {
  sim::Raise(f, &ISignalOnBallChangeOwner::OnBallChangeOwner, ball_ref, old_owner_ref, new_owner_ref);
}
inline void OnTacklePlayer(sim::Frame& f, sim::EntityRef tackler_ref, sim::EntityRef tackled_ref,
                           sim::FPVector2 tackle_vec) {
  sim::Raise(f, &ISignalOnTacklePlayer::OnTacklePlayer, tackler_ref, tackled_ref, tackle_vec);
}
inline void GotTackledResponse(sim::Frame& f, sim::EntityRef tackler_ref, sim::EntityRef tackled_ref,
                               sim::FPVector2 tackleVector) {
  sim::Raise(f, &ISignalGotTackledResponse::GotTackledResponse, tackler_ref, tackled_ref, tackleVector);
}
inline void DidTackleResponse(sim::Frame& f, sim::EntityRef tackler_ref, sim::EntityRef tackled_ref,
                              sim::FPVector2 tackleVector) {
  sim::Raise(f, &ISignalDidTackleResponse::DidTackleResponse, tackler_ref, tackled_ref, tackleVector);
}
inline void CharacterGotTackled(sim::Frame& f, sim::EntityRef tackled_ref, bool withBall) {
  sim::Raise(f, &ISignalCharacterGotTackled::CharacterGotTackled, tackled_ref, withBall);
}
inline void OnGoombaStompPlayer(sim::Frame& f, sim::EntityRef jumping_player, sim::EntityRef stomped_player) {
  sim::Raise(f, &ISignalOnGoombaStompPlayer::OnGoombaStompPlayer, jumping_player, stomped_player);
}
inline void DidStompResponse(sim::Frame& f, sim::EntityRef jumping_player) {
  sim::Raise(f, &ISignalDidStompResponse::DidStompResponse, jumping_player);
}
inline void GotStompedResponse(sim::Frame& f, sim::EntityRef stomped_player, sim::EntityRef jumping_player) {
  sim::Raise(f, &ISignalGotStompedResponse::GotStompedResponse, stomped_player, jumping_player);
}
inline void OnKick(sim::Frame& f, Ball& ball) { sim::Raise(f, &ISignalOnKick::OnKick, ball); }
inline void ChargeKick(sim::Frame& f, Kick& kick, sim::FP strength) {
  sim::Raise(f, &ISignalChargeKick::ChargeKick, kick, strength);
}
inline void SetKickDirection(sim::Frame& f, Kick& kick, sim::FPVector2 direction) {
  sim::Raise(f, &ISignalSetKickDirection::SetKickDirection, kick, direction);
}
inline void DoKick(sim::Frame& f, Kick& kick, sim::EntityRef shooter, sim::EntityRef ballShot) {
  sim::Raise(f, &ISignalDoKick::DoKick, kick, shooter, ballShot);
}
inline void DoKickFromCharacter(sim::Frame& f, Kick& kick, sim::EntityRef shooter, sim::EntityRef ballShot,
                                bool perfectKick, bool aerialKick) {
  sim::Raise(f, &ISignalDoKickFromCharacter::DoKickFromCharacter, kick, shooter, ballShot, perfectKick,
             aerialKick);
}
inline void DoKickFromBall(sim::Frame& f, Kick& kick, sim::EntityRef ballShot, sim::FPVector2 velocity,
                           sim::FP height) {
  sim::Raise(f, &ISignalDoKickFromBall::DoKickFromBall, kick, ballShot, velocity, height);
}
inline void KnockbackPlayer(sim::Frame& f, sim::EntityRef instigator, sim::EntityRef target,
                            sim::FPVector2 knockback, sim::FP duration, sim::FP friction,
                            bool applyOppositeForceToInstigator) {
  sim::Raise(f, &ISignalKnockbackPlayer::KnockbackPlayer, instigator, target, knockback, duration, friction,
             applyOppositeForceToInstigator);
}
inline void BallEnterState(sim::Frame& f, sim::EntityRef entity, EBallState state) {
  sim::Raise(f, &ISignalBallEnterState::BallEnterState, entity, state);
}
inline void SwitchCharacterState(sim::Frame& f, sim::EntityRef entity, ECharacterState state) {
  sim::Raise(f, &ISignalSwitchCharacterState::SwitchCharacterState, entity, state);
}
inline void OnCharacterStateChanged(sim::Frame& f, sim::EntityRef entity, ECharacterState oldState,
                                    ECharacterState newState) {
  sim::Raise(f, &ISignalOnCharacterStateChanged::OnCharacterStateChanged, entity, oldState, newState);
}

}  // namespace signals
}  // namespace ts

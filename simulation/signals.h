// The match's 61 signals: how its systems call each other within a tick.
//
// Each signal is an interface with one operation, taking the frame first. A
// system handles the signal by implementing the interface (system_handlers.h
// lists which system handles which); code in a tick raises it through the
// frame's Signals, with the operation of the same name:
//
//   Signals(f).OnGoal(goal, ball, scorer);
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
#include "simulation/bool32.h"
#include "simulation/components.h"
#include "simulation/enums.h"
#include "simulation/records.h"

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

// The dispatch operations of one frame.
class Signals {
 public:
  explicit Signals(sim::Frame& f) : f_(f) {}

  void OnAbilityActivated(Ability ability) {
    sim::Raise(f_, &ISignalOnAbilityActivated::OnAbilityActivated, ability);
  }
  void OnAbilityDeactivated(Ability ability) {
    sim::Raise(f_, &ISignalOnAbilityDeactivated::OnAbilityDeactivated, ability);
  }
  void OnAbilityUpdate(Ability ability) { sim::Raise(f_, &ISignalOnAbilityUpdate::OnAbilityUpdate, ability); }
  void ChangeDeployableState(sim::EntityRef entity, EDeployableState newState) {
    sim::Raise(f_, &ISignalChangeDeployableState::ChangeDeployableState, entity, newState);
  }
  void OnShowEmote(sim::EntityRef entity, int32_t emoteIndex) {
    sim::Raise(f_, &ISignalOnShowEmote::OnShowEmote, entity, emoteIndex);
  }
  void SplatField(sim::FPVector2 center, int32_t radius, int32_t team) {
    sim::Raise(f_, &ISignalSplatField::SplatField, center, radius, team);
  }
  void SplatFieldExclude(sim::FPVector2 center, int32_t radius, int32_t idxToExclude, int32_t team) {
    sim::Raise(f_, &ISignalSplatFieldExclude::SplatFieldExclude, center, radius, idxToExclude, team);
  }
  void SplatFieldCross(sim::FPVector2 center, int32_t team) {
    sim::Raise(f_, &ISignalSplatFieldCross::SplatFieldCross, center, team);
  }
  void ColorCel(sim::FPVector2 worldPos, int32_t team) {
    sim::Raise(f_, &ISignalColorCel::ColorCel, worldPos, team);
  }
  void ColorCelIdx(int32_t idx, int32_t team) { sim::Raise(f_, &ISignalColorCelIdx::ColorCelIdx, idx, team); }
  void OnPlayerEntityCreated(sim::EntityRef playerEntity, PlayerRef player) {
    sim::Raise(f_, &ISignalOnPlayerEntityCreated::OnPlayerEntityCreated, playerEntity, player);
  }
  void OnPlayerEntityDestroyed(sim::EntityRef playerEntity, PlayerRef player) {
    sim::Raise(f_, &ISignalOnPlayerEntityDestroyed::OnPlayerEntityDestroyed, playerEntity, player);
  }
  void OnBallEntitySetup(sim::EntityRef ballEntity) {
    sim::Raise(f_, &ISignalOnBallEntitySetup::OnBallEntitySetup, ballEntity);
  }
  void OnGameStateChanged(EGameState oldState, EGameState newState) {
    sim::Raise(f_, &ISignalOnGameStateChanged::OnGameStateChanged, oldState, newState);
  }
  void OnPlayerLinkedToCharacter(sim::EntityRef playerEntity, PlayerRef player) {
    sim::Raise(f_, &ISignalOnPlayerLinkedToCharacter::OnPlayerLinkedToCharacter, playerEntity, player);
  }
  void OnGoal(sim::EntityRef goalEntity, sim::EntityRef ballEntity, sim::EntityRef scorerEntity) {
    sim::Raise(f_, &ISignalOnGoal::OnGoal, goalEntity, ballEntity, scorerEntity);
  }
  void ChangeGoals(int32_t teamIndex, int32_t newGoals) {
    sim::Raise(f_, &ISignalChangeGoals::ChangeGoals, teamIndex, newGoals);
  }
  void OnGoalsChanged(int32_t teamIndex, int32_t newGoals) {
    sim::Raise(f_, &ISignalOnGoalsChanged::OnGoalsChanged, teamIndex, newGoals);
  }
  void SetHealthInternal(sim::EntityRef entity, sim::FP health) {
    sim::Raise(f_, &ISignalSetHealthInternal::SetHealthInternal, entity, health);
  }
  void OnHealthChanged(sim::EntityRef entity, sim::FP oldHealth, sim::FP newHealth) {
    sim::Raise(f_, &ISignalOnHealthChanged::OnHealthChanged, entity, oldHealth, newHealth);
  }
  void AddModifier(sim::EntityRef entity, EModifier modifier, EModifierSource source,
                   ModifierSource sourceData) {
    sim::Raise(f_, &ISignalAddModifier::AddModifier, entity, modifier, source, sourceData);
  }
  void RemoveModifier(sim::EntityRef entity, EModifier modifier, EModifierSource source) {
    sim::Raise(f_, &ISignalRemoveModifier::RemoveModifier, entity, modifier, source);
  }
  void OnMatchEventActivated(MatchEvent matchEvent) {
    sim::Raise(f_, &ISignalOnMatchEventActivated::OnMatchEventActivated, matchEvent);
  }
  void OnMatchEventDeactivated(MatchEvent matchEvent) {
    sim::Raise(f_, &ISignalOnMatchEventDeactivated::OnMatchEventDeactivated, matchEvent);
  }
  void OnMatchEventUpdate(MatchEvent matchEvent) {
    sim::Raise(f_, &ISignalOnMatchEventUpdate::OnMatchEventUpdate, matchEvent);
  }
  void BecomeOnFire(sim::EntityRef entity) { sim::Raise(f_, &ISignalBecomeOnFire::BecomeOnFire, entity); }
  void AwardBadge(sim::EntityRef receiver, EBadges badge) {
    sim::Raise(f_, &ISignalAwardBadge::AwardBadge, receiver, badge);
  }
  void OnBadgeAwarded(sim::EntityRef receivingEntity, EBadges badge) {
    sim::Raise(f_, &ISignalOnBadgeAwarded::OnBadgeAwarded, receivingEntity, badge);
  }
  void ChangeScore(sim::EntityRef entity, int32_t newScore) {
    sim::Raise(f_, &ISignalChangeScore::ChangeScore, entity, newScore);
  }
  void ChangeScoreboardStat(sim::EntityRef entity, EScoreboardStats stat, int32_t newCount) {
    sim::Raise(f_, &ISignalChangeScoreboardStat::ChangeScoreboardStat, entity, stat, newCount);
  }
  void RespawnEntity(sim::EntityRef entity, int32_t spawnPointIndex) {
    sim::Raise(f_, &ISignalRespawnEntity::RespawnEntity, entity, spawnPointIndex);
  }
  void RespawnAllPlayers() { sim::Raise(f_, &ISignalRespawnAllPlayers::RespawnAllPlayers); }
  void RespawnBall() { sim::Raise(f_, &ISignalRespawnBall::RespawnBall); }
  void OnEntityRespawned(sim::EntityRef entity) {
    sim::Raise(f_, &ISignalOnEntityRespawned::OnEntityRespawned, entity);
  }
  void AddEntityToTeam(sim::EntityRef entity, int32_t team) {
    sim::Raise(f_, &ISignalAddEntityToTeam::AddEntityToTeam, entity, team);
  }
  void RemoveEntityFromTeam(sim::EntityRef entity) {
    sim::Raise(f_, &ISignalRemoveEntityFromTeam::RemoveEntityFromTeam, entity);
  }
  void OnEntityAddedToTeam(sim::EntityRef entity, int32_t team) {
    sim::Raise(f_, &ISignalOnEntityAddedToTeam::OnEntityAddedToTeam, entity, team);
  }
  void OnEntityRemovedFromTeam(sim::EntityRef entity, int32_t team) {
    sim::Raise(f_, &ISignalOnEntityRemovedFromTeam::OnEntityRemovedFromTeam, entity, team);
  }
  void ExhaustedDialogue() { sim::Raise(f_, &ISignalExhaustedDialogue::ExhaustedDialogue); }
  void StepCompleted(TrainingStep stepCompleted) {
    sim::Raise(f_, &ISignalStepCompleted::StepCompleted, stepCompleted);
  }
  void SubstepCompleted(TrainingStep substepCompleted) {
    sim::Raise(f_, &ISignalSubstepCompleted::SubstepCompleted, substepCompleted);
  }
  void OnWaypointStateChanged(sim::EntityRef waypointEntity, EWaypointState oldState,
                              EWaypointState newState) {
    sim::Raise(f_, &ISignalOnWaypointStateChanged::OnWaypointStateChanged, waypointEntity, oldState,
               newState);
  }
  void OnWaypointTriggered(sim::EntityRef waypointEntity, sim::EntityRef triggeringEntity) {
    sim::Raise(f_, &ISignalOnWaypointTriggered::OnWaypointTriggered, waypointEntity, triggeringEntity);
  }
  void OnBallChangeOwner(sim::EntityRef ball_ref, sim::EntityRef old_owner_ref,
                         sim::EntityRef new_owner_ref) {
    sim::Raise(f_, &ISignalOnBallChangeOwner::OnBallChangeOwner, ball_ref, old_owner_ref, new_owner_ref);
  }
  void OnTacklePlayer(sim::EntityRef tackler_ref, sim::EntityRef tackled_ref, sim::FPVector2 tackle_vec) {
    sim::Raise(f_, &ISignalOnTacklePlayer::OnTacklePlayer, tackler_ref, tackled_ref, tackle_vec);
  }
  void GotTackledResponse(sim::EntityRef tackler_ref, sim::EntityRef tackled_ref,
                          sim::FPVector2 tackleVector) {
    sim::Raise(f_, &ISignalGotTackledResponse::GotTackledResponse, tackler_ref, tackled_ref, tackleVector);
  }
  void DidTackleResponse(sim::EntityRef tackler_ref, sim::EntityRef tackled_ref,
                         sim::FPVector2 tackleVector) {
    sim::Raise(f_, &ISignalDidTackleResponse::DidTackleResponse, tackler_ref, tackled_ref, tackleVector);
  }
  void CharacterGotTackled(sim::EntityRef tackled_ref, bool withBall) {
    sim::Raise(f_, &ISignalCharacterGotTackled::CharacterGotTackled, tackled_ref, withBall);
  }
  void OnGoombaStompPlayer(sim::EntityRef jumping_player, sim::EntityRef stomped_player) {
    sim::Raise(f_, &ISignalOnGoombaStompPlayer::OnGoombaStompPlayer, jumping_player, stomped_player);
  }
  void DidStompResponse(sim::EntityRef jumping_player) {
    sim::Raise(f_, &ISignalDidStompResponse::DidStompResponse, jumping_player);
  }
  void GotStompedResponse(sim::EntityRef stomped_player, sim::EntityRef jumping_player) {
    sim::Raise(f_, &ISignalGotStompedResponse::GotStompedResponse, stomped_player, jumping_player);
  }
  void OnKick(Ball& ball) { sim::Raise(f_, &ISignalOnKick::OnKick, ball); }
  void ChargeKick(Kick& kick, sim::FP strength) {
    sim::Raise(f_, &ISignalChargeKick::ChargeKick, kick, strength);
  }
  void SetKickDirection(Kick& kick, sim::FPVector2 direction) {
    sim::Raise(f_, &ISignalSetKickDirection::SetKickDirection, kick, direction);
  }
  void DoKick(Kick& kick, sim::EntityRef shooter, sim::EntityRef ballShot) {
    sim::Raise(f_, &ISignalDoKick::DoKick, kick, shooter, ballShot);
  }
  void DoKickFromCharacter(Kick& kick, sim::EntityRef shooter, sim::EntityRef ballShot, bool perfectKick,
                           bool aerialKick) {
    sim::Raise(f_, &ISignalDoKickFromCharacter::DoKickFromCharacter, kick, shooter, ballShot, perfectKick,
               aerialKick);
  }
  void DoKickFromBall(Kick& kick, sim::EntityRef ballShot, sim::FPVector2 velocity, sim::FP height) {
    sim::Raise(f_, &ISignalDoKickFromBall::DoKickFromBall, kick, ballShot, velocity, height);
  }
  void KnockbackPlayer(sim::EntityRef instigator, sim::EntityRef target, sim::FPVector2 knockback,
                       sim::FP duration, sim::FP friction, bool applyOppositeForceToInstigator) {
    sim::Raise(f_, &ISignalKnockbackPlayer::KnockbackPlayer, instigator, target, knockback, duration,
               friction, applyOppositeForceToInstigator);
  }
  void BallEnterState(sim::EntityRef entity, EBallState state) {
    sim::Raise(f_, &ISignalBallEnterState::BallEnterState, entity, state);
  }
  void SwitchCharacterState(sim::EntityRef entity, ECharacterState state) {
    sim::Raise(f_, &ISignalSwitchCharacterState::SwitchCharacterState, entity, state);
  }
  void OnCharacterStateChanged(sim::EntityRef entity, ECharacterState oldState, ECharacterState newState) {
    sim::Raise(f_, &ISignalOnCharacterStateChanged::OnCharacterStateChanged, entity, oldState, newState);
  }

 private:
  sim::Frame& f_;
};

}  // namespace ts

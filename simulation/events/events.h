// The match's 85 event classes (ids 0 to 84) and their raise operations.
//
// Code in a tick raises an event with the operation in ts::events named like
// the class without "Event": the frame it runs on, then the fields in order.
// For an event with a frame field, that frame is also the field's value:
//
//   events::OnGoal(f, goal, ball, scorer);
//
// The result is the raised record, or null for a synced event raised on a
// predicted frame (nothing is recorded then). Raisers in the simulation never
// need it. Ids follow the declaration order of the classes and are part of the
// format; EventFrameEvent (12) and EventModifierEvent (37) are abstract bases,
// listened to but never raised.
#pragma once

#include <cstdint>
#include <span>

#include "platform/sim/events.h"
#include "platform/sim/frame.h"
#include "simulation/events/event_base.h"
#include "simulation/events/events_ball.h"
#include "simulation/events/events_character.h"
#include "simulation/events/events_extras.h"
#include "simulation/events/events_match.h"
#include "simulation/events/events_scoring.h"
#include "simulation/events/events_training.h"
#include "simulation/wire/runtime_player.h"

namespace ts {

// The raise operations, one per concrete class. RaiseWithFields takes the
// frame to raise on, then the value of every field in order: for an event
// with a frame field, that is the same frame again.
namespace events {

// Every operation hands its arguments to RaiseWithFields for one concrete event class and returns
// the pointer that gives back, with no checks of its own. The first f picks the frame to raise on;
// a second f fills the event's frame field. The operations stand in id order, and the class list
// after them repeats that order with the two abstract bases added. EventType then describes each
// class to listeners. A raiser that does use the result must test it for null first.
inline EventOnAbilityActivated* OnAbilityActivated(sim::Frame& f, const Ability& ability) {
  return RaiseWithFields<EventOnAbilityActivated>(f, f, ability);
}
// Takes the same arguments as OnAbilityActivated, so the class named in the template argument
// decides that id 1 is raised and not id 0. The return type names the class too, so change both
// together.
inline EventOnAbilityDeactivated* OnAbilityDeactivated(sim::Frame& f, const Ability& ability) {
  return RaiseWithFields<EventOnAbilityDeactivated>(f, f, ability);
}
// Three field values follow the raising frame: the frame again, the ability, then inputDirection.
// Leaving out the second f would move each later value one field forward.
inline EventOnAbilityUpdate* OnAbilityUpdate(sim::Frame& f, const Ability& ability,
                                             sim::FPVector2 inputDirection) {
  return RaiseWithFields<EventOnAbilityUpdate>(f, f, ability, inputDirection);
}
inline EventOnAbilityListen* OnAbilityListen(sim::Frame& f, const Ability& ability) {
  return RaiseWithFields<EventOnAbilityListen>(f, f, ability);
}
// oldState and newState share a type, so a swapped pair still compiles and reaches listeners
// reversed. The old value goes first, here and in the later operations that take an old and a new
// value.
inline EventOnDeployableStateChanged* OnDeployableStateChanged(sim::Frame& f, sim::EntityRef entity,
                                                               EDeployableState oldState,
                                                               EDeployableState newState) {
  return RaiseWithFields<EventOnDeployableStateChanged>(f, f, entity, oldState, newState);
}
inline EventOnDeployableTriggered* OnDeployableTriggered(sim::Frame& f, sim::EntityRef entity) {
  return RaiseWithFields<EventOnDeployableTriggered>(f, f, entity);
}
// This form and the Local and Visitor ones take the same entity and flag but raise separate
// classes, ids 6, 7 and 8. One call raises one of them, so a caller that wants several must call
// each.
inline EventOnFireStatusChanged* OnFireStatusChanged(sim::Frame& f, sim::EntityRef entity, bool active) {
  return RaiseWithFields<EventOnFireStatusChanged>(f, f, entity, active);
}
inline EventOnFireStatusChangedLocal* OnFireStatusChangedLocal(sim::Frame& f, sim::EntityRef entity,
                                                               bool active) {
  return RaiseWithFields<EventOnFireStatusChangedLocal>(f, f, entity, active);
}
inline EventOnFireStatusChangedVisitor* OnFireStatusChangedVisitor(sim::Frame& f, sim::EntityRef entity,
                                                                   bool active) {
  return RaiseWithFields<EventOnFireStatusChangedVisitor>(f, f, entity, active);
}
// Both values are int32_t, index first. A new score of 3 at index 1 is OnTempScoreChanged(f, 1,
// 3); the reversed call compiles too and reports a score of 1 at index 3.
inline EventOnTempScoreChanged* OnTempScoreChanged(sim::Frame& f, int32_t tempScoreIndex,
                                                   int32_t tempNewScore) {
  return RaiseWithFields<EventOnTempScoreChanged>(f, f, tempScoreIndex, tempNewScore);
}
// f is passed once because EventShowEmote has no frame field; its values are just the entity, the
// emote index and the team. A team of -1 goes through unchanged.
inline EventShowEmote* ShowEmote(sim::Frame& f, sim::EntityRef entity, int32_t emoteIndex, int32_t team) {
  return RaiseWithFields<EventShowEmote>(f, entity, emoteIndex, team);
}
// Names the entity but not what changed on it, so a listener has to look that up itself.
inline EventOnFieldRefresh* OnFieldRefresh(sim::Frame& f, sim::EntityRef field_entity) {
  return RaiseWithFields<EventOnFieldRefresh>(f, f, field_entity);
}
// Raises id 13, the first concrete class after the abstract EventFrameEvent. From here the
// zero-based position of an operation in this namespace is one behind its id, and two behind after
// id 37.
inline EventOnGameStateChanged* OnGameStateChanged(sim::Frame& f, EGameState oldState, EGameState newState) {
  return RaiseWithFields<EventOnGameStateChanged>(f, f, oldState, newState);
}
// The one operation that converts an argument itself: the field takes what RuntimePlayerCopy::From
// builds, not the RuntimePlayer reference. Passing playerData straight on would skip that step.
inline EventOnPlayerDataSet* OnPlayerDataSet(sim::Frame& f, PlayerRef player,
                                             const RuntimePlayer& playerData) {
  return RaiseWithFields<EventOnPlayerDataSet>(f, f, player, RuntimePlayerCopy::From(playerData));
}
// The entity goes before the player, as in the other operations that take both.
inline EventOnPlayerLinkedToCharacter* OnPlayerLinkedToCharacter(sim::Frame& f, sim::EntityRef playerEntity,
                                                                 PlayerRef player) {
  return RaiseWithFields<EventOnPlayerLinkedToCharacter>(f, f, playerEntity, player);
}
// The caller has to supply the entity, so code that clears the link must read the entity before
// clearing it.
inline EventOnPlayerUnlinkedFromCharacter* OnPlayerUnlinkedFromCharacter(sim::Frame& f,
                                                                         sim::EntityRef playerEntity,
                                                                         PlayerRef player) {
  return RaiseWithFields<EventOnPlayerUnlinkedFromCharacter>(f, f, playerEntity, player);
}
// Unlike the linked and unlinked events this one has no entity, so listeners can identify the
// failed link only by the player.
inline EventFailedToLinkCharacter* FailedToLinkCharacter(sim::Frame& f, PlayerRef player) {
  return RaiseWithFields<EventFailedToLinkCharacter>(f, f, player);
}
inline EventOnBallEntitySetup* OnBallEntitySetup(sim::Frame& f, sim::EntityRef ballEntity) {
  return RaiseWithFields<EventOnBallEntitySetup>(f, f, ballEntity);
}
// Takes the same values as DisconnectPlayerAFK, so the class alone tells a listener whether it is
// the warning (19) or the disconnection (20).
inline EventWarnPlayerAFK* WarnPlayerAFK(sim::Frame& f, sim::EntityRef playerEntity, PlayerRef player) {
  return RaiseWithFields<EventWarnPlayerAFK>(f, f, playerEntity, player);
}
// Raises the event and does no disconnecting of its own.
inline EventDisconnectPlayerAFK* DisconnectPlayerAFK(sim::Frame& f, sim::EntityRef playerEntity,
                                                     PlayerRef player) {
  return RaiseWithFields<EventDisconnectPlayerAFK>(f, f, playerEntity, player);
}
// The flag is the only value. The event has no previous flag, so a listener that cares whether it
// changed must remember the last one.
inline EventUpdateRoomPropertiesJoinable* UpdateRoomPropertiesJoinable(sim::Frame& f, bool joinable) {
  return RaiseWithFields<EventUpdateRoomPropertiesJoinable>(f, joinable);
}
// No frame field here: the values are the player and the team. The team index is not range checked
// before it is raised.
inline EventUpdatePlayerPropertiesTeam* UpdatePlayerPropertiesTeam(sim::Frame& f, PlayerRef player,
                                                                   int32_t team) {
  return RaiseWithFields<EventUpdatePlayerPropertiesTeam>(f, player, team);
}
// The shortest form for an event with a frame field: the first f says where to raise, the second
// is the only field value.
inline EventOnMatchRestart* OnMatchRestart(sim::Frame& f) {
  return RaiseWithFields<EventOnMatchRestart>(f, f);
}
inline EventOnGameInitialized* OnGameInitialized(sim::Frame& f, const Game& game) {
  return RaiseWithFields<EventOnGameInitialized>(f, f, game);
}
// time is an int32_t, so a fraction of a unit cannot be carried. clock goes with it to tell
// listeners which clock state the time belongs to.
inline EventOnMatchTimerLeft* OnMatchTimerLeft(sim::Frame& f, int32_t time, EGameClockState clock) {
  return RaiseWithFields<EventOnMatchTimerLeft>(f, f, time, clock);
}
// Adds delay to the values OnPlayerReady takes. It must stay last, as the fourth field after the
// frame, the entity and the player.
inline EventOnPlayerLateJoin* OnPlayerLateJoin(sim::Frame& f, sim::EntityRef playerEntity, PlayerRef player,
                                               sim::FP delay) {
  return RaiseWithFields<EventOnPlayerLateJoin>(f, f, playerEntity, player, delay);
}
inline EventOnPlayerReady* OnPlayerReady(sim::Frame& f, sim::EntityRef playerEntity, PlayerRef player) {
  return RaiseWithFields<EventOnPlayerReady>(f, f, playerEntity, player);
}
// joined can be false, so a listener must test it before taking team as the player's team.
inline EventOnTeamRequestProcessed* OnTeamRequestProcessed(sim::Frame& f, PlayerRef player, int32_t team,
                                                           bool joined) {
  return RaiseWithFields<EventOnTeamRequestProcessed>(f, f, player, team, joined);
}
// Has no outcome flag, unlike OnTeamRequestProcessed; the fields give just the team and the name.
inline EventOnSetTeamNameProcessed* OnSetTeamNameProcessed(sim::Frame& f, int32_t team,
                                                           const TeamName& teamName) {
  return RaiseWithFields<EventOnSetTeamNameProcessed>(f, f, team, teamName);
}
// player and sender have the same type, so the compiler cannot catch a swap that would exchange
// their roles.
inline EventKickPlayer* KickPlayer(sim::Frame& f, PlayerRef player, PlayerRef sender) {
  return RaiseWithFields<EventKickPlayer>(f, f, player, sender);
}
// No frame field, and the time is passed as given: nothing clamps it here, so the raiser must keep
// it within the normalized range.
inline EventOnLastChanceTimerChanged* OnLastChanceTimerChanged(sim::Frame& f, sim::FP normalizedTime) {
  return RaiseWithFields<EventOnLastChanceTimerChanged>(f, normalizedTime);
}
// Three entity references in a row: goal, ball, scorer. Any other order compiles as well and would
// give listeners the wrong entity in each role.
inline EventOnGoal* OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef ballEntity,
                           sim::EntityRef scorerEntity) {
  return RaiseWithFields<EventOnGoal>(f, f, goalEntity, ballEntity, scorerEntity);
}
// Sends the new count without the old one. A listener that needs the difference must keep the last
// count per team: if it kept 2 for team 0 and now gets 3, the change is 1.
inline EventOnGoalsChanged* OnGoalsChanged(sim::Frame& f, int32_t teamIndex, int32_t newGoals) {
  return RaiseWithFields<EventOnGoalsChanged>(f, teamIndex, newGoals);
}
// Sending both values lets a listener work out the change: from 100 to 75 is a loss of 25. Equal
// values are not filtered out, so the raiser decides whether an unchanged health is worth an
// event.
inline EventOnHealthChanged* OnHealthChanged(sim::Frame& f, sim::EntityRef entity, sim::FP oldHealth,
                                             sim::FP newHealth) {
  return RaiseWithFields<EventOnHealthChanged>(f, f, entity, oldHealth, newHealth);
}
// Neither the ball entity nor a frame is among the fields, so a listener that needs either must
// get it another way.
inline EventOnBallKicked* OnBallKicked(sim::Frame& f, sim::FPVector2 pos, sim::FP force) {
  return RaiseWithFields<EventOnBallKicked>(f, pos, force);
}
// The event is unsynced, so unlike OnBallKicked it is also recorded when raised on a predicted
// frame.
inline EventOnKickStrengthChanged* OnKickStrengthChanged(sim::Frame& f, sim::EntityRef entity,
                                                         sim::FP oldKickStrength, sim::FP newKickStrength) {
  return RaiseWithFields<EventOnKickStrengthChanged>(f, f, entity, oldKickStrength, newKickStrength);
}
// The three modifier operations take the same values and raise ids 38, 39 and 40. source and
// sourceData must describe the same origin, because nothing here checks one against the other.
inline EventOnModifierAdded* OnModifierAdded(sim::Frame& f, sim::EntityRef entity, EModifier modifier,
                                             EModifierSource source, const ModifierSource& sourceData) {
  return RaiseWithFields<EventOnModifierAdded>(f, f, entity, modifier, source, sourceData);
}
inline EventOnModifierUpdated* OnModifierUpdated(sim::Frame& f, sim::EntityRef entity, EModifier modifier,
                                                 EModifierSource source, const ModifierSource& sourceData) {
  return RaiseWithFields<EventOnModifierUpdated>(f, f, entity, modifier, source, sourceData);
}
// The source is needed for a removal too, so the raiser must read it before it discards the
// modifier's data.
inline EventOnModifierRemoved* OnModifierRemoved(sim::Frame& f, sim::EntityRef entity, EModifier modifier,
                                                 EModifierSource source, const ModifierSource& sourceData) {
  return RaiseWithFields<EventOnModifierRemoved>(f, f, entity, modifier, source, sourceData);
}
// MatchEvent is data carried by the event, not one of the event classes itself. The activated,
// deactivated and update operations all take it, and the class raised tells which of the three
// happened.
inline EventOnMatchEventActivated* OnMatchEventActivated(sim::Frame& f, const MatchEvent& matchEvent) {
  return RaiseWithFields<EventOnMatchEventActivated>(f, f, matchEvent);
}
inline EventOnMatchEventDeactivated* OnMatchEventDeactivated(sim::Frame& f, const MatchEvent& matchEvent) {
  return RaiseWithFields<EventOnMatchEventDeactivated>(f, f, matchEvent);
}
inline EventOnMatchEventUpdate* OnMatchEventUpdate(sim::Frame& f, const MatchEvent& matchEvent) {
  return RaiseWithFields<EventOnMatchEventUpdate>(f, f, matchEvent);
}
// Passes the amount alone, with no previous value and no limit applied.
inline EventOnFireChargeAmountChanged* OnFireChargeAmountChanged(sim::Frame& f, sim::EntityRef entity,
                                                                 sim::FP chargeAmount) {
  return RaiseWithFields<EventOnFireChargeAmountChanged>(f, entity, chargeAmount);
}
// Identifies the earner by entity, while OnBadgeEarnedLocal uses a player. They are separate
// classes, ids 45 and 46, and raising one does not raise the other.
inline EventOnBadgeEarned* OnBadgeEarned(sim::Frame& f, sim::EntityRef entity, EBadges badge) {
  return RaiseWithFields<EventOnBadgeEarned>(f, f, entity, badge);
}
inline EventOnBadgeEarnedLocal* OnBadgeEarnedLocal(sim::Frame& f, PlayerRef localPlayer, EBadges badge) {
  return RaiseWithFields<EventOnBadgeEarnedLocal>(f, f, localPlayer, badge);
}
// Shaped like OnHealthChanged, yet f is passed once: the class's field list decides that, not the
// look of the signature. A copied body with a second f would pass one value too many.
inline EventOnScoreChanged* OnScoreChanged(sim::Frame& f, sim::EntityRef entity, int32_t oldScore,
                                           int32_t newScore) {
  return RaiseWithFields<EventOnScoreChanged>(f, entity, oldScore, newScore);
}
// stat says what the two counts measure. One call covers one statistic, so a change in two of them
// takes two calls.
inline EventOnScoreboardStatChanged* OnScoreboardStatChanged(sim::Frame& f, sim::EntityRef entity,
                                                             EScoreboardStats stat, int32_t oldCount,
                                                             int32_t newCount) {
  return RaiseWithFields<EventOnScoreboardStatChanged>(f, entity, stat, oldCount, newCount);
}
// The position has two components, so the height is a value of its own. Height and rotation share
// a type and can be swapped unnoticed; the height goes first.
inline EventOnEntityRespawned* OnEntityRespawned(sim::Frame& f, sim::EntityRef respawnedEntity,
                                                 sim::FPVector2 spawnPointPosition, sim::FP spawnPointHeight,
                                                 sim::FP spawnPointRotation) {
  return RaiseWithFields<EventOnEntityRespawned>(f, respawnedEntity, spawnPointPosition, spawnPointHeight,
                                                 spawnPointRotation);
}
// There is no field for a previous team. To report a move from team 0 to team 1, raise
// OnEntityRemovedFromTeam with 0 and this one with 1.
inline EventOnEntityAddedToTeam* OnEntityAddedToTeam(sim::Frame& f, sim::EntityRef entity, int32_t team) {
  return RaiseWithFields<EventOnEntityAddedToTeam>(f, f, entity, team);
}
inline EventOnEntityRemovedFromTeam* OnEntityRemovedFromTeam(sim::Frame& f, sim::EntityRef entity,
                                                             int32_t team) {
  return RaiseWithFields<EventOnEntityRemovedFromTeam>(f, f, entity, team);
}
// Takes a reference to the training mode asset, so a listener has to resolve it to read the mode's
// data.
inline EventTrainingStarted* TrainingStarted(sim::Frame& f, sim::AssetRef trainingMode) {
  return RaiseWithFields<EventTrainingStarted>(f, f, trainingMode);
}
// Does not repeat the training mode; a listener that needs it must have kept it from
// EventTrainingStarted.
inline EventTrainingCompleted* TrainingCompleted(sim::Frame& f) {
  return RaiseWithFields<EventTrainingCompleted>(f, f);
}
// StepCompleted, SubstepCompleted and StepStarted all take a TrainingStep, so the argument does
// not tell a step from a substep. Choosing the right operation does.
inline EventStepCompleted* StepCompleted(sim::Frame& f, const TrainingStep& trainingStep) {
  return RaiseWithFields<EventStepCompleted>(f, f, trainingStep);
}
// hide can be false, so a listener must read the flag and not hide the element just because the
// event arrived.
inline EventHideUI* HideUI(sim::Frame& f, bool hide, EUIToHide elementToHide) {
  return RaiseWithFields<EventHideUI>(f, f, hide, elementToHide);
}
inline EventSubstepCompleted* SubstepCompleted(sim::Frame& f, const TrainingStep& trainingStep) {
  return RaiseWithFields<EventSubstepCompleted>(f, f, trainingStep);
}
// Raises id 57, after the completion events 54 and 56: id order is not the order in which a step
// runs.
inline EventStepStarted* StepStarted(sim::Frame& f, const TrainingStep& trainingStep) {
  return RaiseWithFields<EventStepStarted>(f, f, trainingStep);
}
inline EventOnWaypointStateChanged* OnWaypointStateChanged(sim::Frame& f, sim::EntityRef waypointEntity,
                                                           EWaypointState oldState, EWaypointState newState) {
  return RaiseWithFields<EventOnWaypointStateChanged>(f, waypointEntity, oldState, newState);
}
// The waypoint goes first and the entity that triggered it second; both have the same type.
inline EventOnWaypointTriggered* OnWaypointTriggered(sim::Frame& f, sim::EntityRef waypointEntity,
                                                     sim::EntityRef triggeringEntity) {
  return RaiseWithFields<EventOnWaypointTriggered>(f, waypointEntity, triggeringEntity);
}
// The only one of the three waypoint operations that passes f twice, since its event has a frame
// field.
inline EventOnWaypointSpawned* OnWaypointSpawned(sim::Frame& f, sim::EntityRef waypoint) {
  return RaiseWithFields<EventOnWaypointSpawned>(f, f, waypoint);
}
// Six values follow the raising frame. The normal has three components but the position only two,
// so listeners do not get the third coordinate of the bounce point.
inline EventBallBounced* BallBounced(sim::Frame& f, sim::EntityRef ballEntity, sim::FPVector3 bounceNormal,
                                     sim::FP impactForce, bool hitGoalPost, sim::FPVector2 bouncePos) {
  return RaiseWithFields<EventBallBounced>(f, f, ballEntity, bounceNormal, impactForce, hitGoalPost,
                                           bouncePos);
}
inline EventOnBallStateChanged* OnBallStateChanged(sim::Frame& f, sim::EntityRef entity, EBallState oldState,
                                                   EBallState newState) {
  return RaiseWithFields<EventOnBallStateChanged>(f, f, entity, oldState, newState);
}
// Raise it with both owners known: the old one must be read before the ball's owner is
// overwritten.
inline EventOnBallOwnerChanged* OnBallOwnerChanged(sim::Frame& f, sim::EntityRef ballEntity,
                                                   sim::EntityRef oldOwnerEntity,
                                                   sim::EntityRef newOwnerEntity) {
  return RaiseWithFields<EventOnBallOwnerChanged>(f, f, ballEntity, oldOwnerEntity, newOwnerEntity);
}
// No frame field, and the index is not checked against the number of models here.
inline EventOnBallModelIndexChanged* OnBallModelIndexChanged(sim::Frame& f, sim::EntityRef ballEntity,
                                                             int32_t modelIndex) {
  return RaiseWithFields<EventOnBallModelIndexChanged>(f, ballEntity, modelIndex);
}
inline EventOnCharacterStateChanged* OnCharacterStateChanged(sim::Frame& f, sim::EntityRef entity,
                                                             ECharacterState oldState,
                                                             ECharacterState newState) {
  return RaiseWithFields<EventOnCharacterStateChanged>(f, f, entity, oldState, newState);
}
// The second f fills a frame field that EventOnTargetChanged lists itself, since its base is
// PlainEvent. Judging by the base alone and dropping it would leave the event one value short.
inline EventOnTargetChanged* OnTargetChanged(sim::Frame& f, sim::EntityRef entity,
                                             sim::EntityRef targetEntity) {
  return RaiseWithFields<EventOnTargetChanged>(f, f, entity, targetEntity);
}
// On a predicted frame this one is recorded at once, while CharacterLandedSynced returns null for
// the same landing.
inline EventCharacterLanded* CharacterLanded(sim::Frame& f, sim::EntityRef entity) {
  return RaiseWithFields<EventCharacterLanded>(f, f, entity);
}
inline EventCharacterLandedSynced* CharacterLandedSynced(sim::Frame& f, sim::EntityRef entity) {
  return RaiseWithFields<EventCharacterLandedSynced>(f, f, entity);
}
inline EventDodgeBufferActivated* DodgeBufferActivated(sim::Frame& f, sim::EntityRef entity) {
  return RaiseWithFields<EventDodgeBufferActivated>(f, f, entity);
}
// Names the stomping character only; CharacterStomped names the victim. Reporting both sides takes
// both calls, and neither event links to the other entity.
inline EventCharacterStomp* CharacterStomp(sim::Frame& f, sim::EntityRef entity) {
  return RaiseWithFields<EventCharacterStomp>(f, f, entity);
}
inline EventCharacterStomped* CharacterStomped(sim::Frame& f, sim::EntityRef entity) {
  return RaiseWithFields<EventCharacterStomped>(f, f, entity);
}
inline EventCharacterJumped* CharacterJumped(sim::Frame& f, sim::EntityRef entity) {
  return RaiseWithFields<EventCharacterJumped>(f, f, entity);
}
inline EventCharacterStartFalling* CharacterStartFalling(sim::Frame& f, sim::EntityRef entity) {
  return RaiseWithFields<EventCharacterStartFalling>(f, f, entity);
}
// The two flags are independent and both bool: true, false is a perfect kick that was not aerial,
// and false, true the reverse.
inline EventCharacterDidKick* CharacterDidKick(sim::Frame& f, sim::EntityRef entity, bool perfectKick,
                                               bool aerialKick) {
  return RaiseWithFields<EventCharacterDidKick>(f, f, entity, perfectKick, aerialKick);
}
inline EventOnEnterGoalArea* OnEnterGoalArea(sim::Frame& f, sim::EntityRef entity) {
  return RaiseWithFields<EventOnEnterGoalArea>(f, f, entity);
}
inline EventOnExitGoalArea* OnExitGoalArea(sim::Frame& f, sim::EntityRef entity) {
  return RaiseWithFields<EventOnExitGoalArea>(f, f, entity);
}
inline EventCharacterSteal* CharacterSteal(sim::Frame& f, sim::EntityRef entity) {
  return RaiseWithFields<EventCharacterSteal>(f, f, entity);
}
inline EventCharacterDodge* CharacterDodge(sim::Frame& f, sim::EntityRef entity) {
  return RaiseWithFields<EventCharacterDodge>(f, f, entity);
}
inline EventStaminaDepleted* StaminaDepleted(sim::Frame& f, sim::EntityRef entity) {
  return RaiseWithFields<EventStaminaDepleted>(f, f, entity);
}
inline EventStaminaRefilled* StaminaRefilled(sim::Frame& f, sim::EntityRef entity, bool wasExhausted) {
  return RaiseWithFields<EventStaminaRefilled>(f, f, entity, wasExhausted);
}
// withBall describes the moment of the tackle, so it must be worked out before the ball is taken
// away.
inline EventCharacterGotTackled* CharacterGotTackled(sim::Frame& f, sim::EntityRef entity, bool withBall) {
  return RaiseWithFields<EventCharacterGotTackled>(f, f, entity, withBall);
}
// The tackler goes first. CharacterGotTackled covers the other side and has no field for the
// tackler, so this event is the one that ties the two together.
inline EventCharacterDidTackle* CharacterDidTackle(sim::Frame& f, sim::EntityRef entitySelf,
                                                   sim::EntityRef entityOther) {
  return RaiseWithFields<EventCharacterDidTackle>(f, f, entitySelf, entityOther);
}
inline EventTrySprintWithoutStamina* TrySprintWithoutStamina(sim::Frame& f, sim::EntityRef entity) {
  return RaiseWithFields<EventTrySprintWithoutStamina>(f, f, entity);
}
inline EventOnCharacterInstantiated* OnCharacterInstantiated(sim::Frame& f, sim::EntityRef entity,
                                                             PlayerRef player) {
  return RaiseWithFields<EventOnCharacterInstantiated>(f, f, entity, player);
}

}  // namespace events

// Keeps the classes purely as template arguments, so no object of it is needed. It does not check
// that a class's position equals the id the class declares; whoever edits the list must keep the
// two equal.
template <class... Es>
struct EventTypeList {
  // The length of the argument list: three classes give 3.
  static constexpr int32_t kCount = sizeof...(Es);
};

// Every event class, in id order.
using GameEventTypes = EventTypeList<
    EventOnAbilityActivated, EventOnAbilityDeactivated, EventOnAbilityUpdate, EventOnAbilityListen,
    EventOnDeployableStateChanged, EventOnDeployableTriggered, EventOnFireStatusChanged,
    EventOnFireStatusChangedLocal, EventOnFireStatusChangedVisitor, EventOnTempScoreChanged, EventShowEmote,
    EventOnFieldRefresh, EventFrameEvent, EventOnGameStateChanged, EventOnPlayerDataSet,
    EventOnPlayerLinkedToCharacter, EventOnPlayerUnlinkedFromCharacter, EventFailedToLinkCharacter,
    EventOnBallEntitySetup, EventWarnPlayerAFK, EventDisconnectPlayerAFK, EventUpdateRoomPropertiesJoinable,
    EventUpdatePlayerPropertiesTeam, EventOnMatchRestart, EventOnGameInitialized, EventOnMatchTimerLeft,
    EventOnPlayerLateJoin, EventOnPlayerReady, EventOnTeamRequestProcessed, EventOnSetTeamNameProcessed,
    EventKickPlayer, EventOnLastChanceTimerChanged, EventOnGoal, EventOnGoalsChanged, EventOnHealthChanged,
    EventOnBallKicked, EventOnKickStrengthChanged, EventModifierEvent, EventOnModifierAdded,
    EventOnModifierUpdated, EventOnModifierRemoved, EventOnMatchEventActivated, EventOnMatchEventDeactivated,
    EventOnMatchEventUpdate, EventOnFireChargeAmountChanged, EventOnBadgeEarned, EventOnBadgeEarnedLocal,
    EventOnScoreChanged, EventOnScoreboardStatChanged, EventOnEntityRespawned, EventOnEntityAddedToTeam,
    EventOnEntityRemovedFromTeam, EventTrainingStarted, EventTrainingCompleted, EventStepCompleted,
    EventHideUI, EventSubstepCompleted, EventStepStarted, EventOnWaypointStateChanged,
    EventOnWaypointTriggered, EventOnWaypointSpawned, EventBallBounced, EventOnBallStateChanged,
    EventOnBallOwnerChanged, EventOnBallModelIndexChanged, EventOnCharacterStateChanged, EventOnTargetChanged,
    EventCharacterLanded, EventCharacterLandedSynced, EventDodgeBufferActivated, EventCharacterStomp,
    EventCharacterStomped, EventCharacterJumped, EventCharacterStartFalling, EventCharacterDidKick,
    EventOnEnterGoalArea, EventOnExitGoalArea, EventCharacterSteal, EventCharacterDodge, EventStaminaDepleted,
    EventStaminaRefilled, EventCharacterGotTackled, EventCharacterDidTackle, EventTrySprintWithoutStamina,
    EventOnCharacterInstantiated>;

// This is 85, one more than the last id, and it includes the two abstract bases, so 83 classes can
// be raised. Add new classes at the end: one inserted earlier would push EventOnBallKicked to
// position 36 while it still declares id 35.
inline constexpr int32_t kEventTypeCount = GameEventTypes::kCount;

// Describes one field to listener-side code. The strings are plain pointers that the record does
// not own, so they must outlive it, as string literals do.
struct EventFieldInfo {
  const char* name;
  EventFieldKind kind;
  const char* typeName;  // enumerations and records; null otherwise
};

// What a listener-side dispatcher knows of an event class.
struct EventType {
  int32_t id;
  const char* name;
  uint8_t flags;                           // sim::kSyncedEvent, sim::kUnsyncedEvent or sim::kEventAbstract
  // A walk up the parents stops at -1. For EventOnBallKicked (35) that is the first step.
  int32_t parentId;                        // -1 for the plain events and EventFrameEvent
  // A span does not own its elements, so the array behind it must live as long as this record.
  // Inherited fields come first in the raise operations too, where the second f precedes the
  // event's own values.
  std::span<const EventFieldInfo> fields;  // inherited ones first
  const sim::EventClassInfo* info;         // what the platform's dispatcher and ledger use

  // Compares the whole value, so it would turn false if another bit were ever set beside the
  // abstract flag.
  bool IsAbstract() const { return flags == sim::kEventAbstract; }
  // Tests a single bit, so other bits in flags do not affect the answer.
  bool IsSynced() const { return (flags & sim::kEventSynced) != 0; }
};

// The class of an id 0 to 84; any other id raises std::out_of_range naming
// "eventID". Listener-side code, never called inside a tick.
const EventType& GetEventType(int32_t eventID);
// The id of the parent class: -1 when it is the engine's base, and for any id
// outside 0 to 84.
int32_t GetParentEventID(int32_t eventID);

}  // namespace ts

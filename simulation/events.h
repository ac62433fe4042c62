// The match's 85 event classes (ids 0 to 84) and their raise operations.
//
// Code in a tick raises an event through the frame's Events, with the
// operation named like the class without "Event"; an event with a frame field
// takes that frame first, then its other fields in order:
//
//   Events(f).OnGoal(f, goal, ball, scorer);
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
#include "simulation/event_base.h"
#include "simulation/events_ball.h"
#include "simulation/events_character.h"
#include "simulation/events_extras.h"
#include "simulation/events_match.h"
#include "simulation/events_scoring.h"
#include "simulation/events_training.h"
#include "simulation/runtime_player.h"

namespace ts {

// The raise operations of one frame: the frame whose event list is used.
class Events {
 public:
  explicit Events(sim::Frame& f) : f_(f) {}

  EventOnAbilityActivated* OnAbilityActivated(const sim::Frame& frame, const Ability& ability) {
    return RaiseWithFields<EventOnAbilityActivated>(f_, frame, ability);
  }
  EventOnAbilityDeactivated* OnAbilityDeactivated(const sim::Frame& frame, const Ability& ability) {
    return RaiseWithFields<EventOnAbilityDeactivated>(f_, frame, ability);
  }
  EventOnAbilityUpdate* OnAbilityUpdate(const sim::Frame& frame, const Ability& ability,
                                        sim::FPVector2 inputDirection) {
    return RaiseWithFields<EventOnAbilityUpdate>(f_, frame, ability, inputDirection);
  }
  EventOnAbilityListen* OnAbilityListen(const sim::Frame& frame, const Ability& ability) {
    return RaiseWithFields<EventOnAbilityListen>(f_, frame, ability);
  }
  EventOnDeployableStateChanged* OnDeployableStateChanged(const sim::Frame& frame, sim::EntityRef entity,
                                                          EDeployableState oldState,
                                                          EDeployableState newState) {
    return RaiseWithFields<EventOnDeployableStateChanged>(f_, frame, entity, oldState, newState);
  }
  EventOnDeployableTriggered* OnDeployableTriggered(const sim::Frame& frame, sim::EntityRef entity) {
    return RaiseWithFields<EventOnDeployableTriggered>(f_, frame, entity);
  }
  EventOnFireStatusChanged* OnFireStatusChanged(const sim::Frame& frame, sim::EntityRef entity, bool active) {
    return RaiseWithFields<EventOnFireStatusChanged>(f_, frame, entity, active);
  }
  EventOnFireStatusChangedLocal* OnFireStatusChangedLocal(const sim::Frame& frame, sim::EntityRef entity,
                                                          bool active) {
    return RaiseWithFields<EventOnFireStatusChangedLocal>(f_, frame, entity, active);
  }
  EventOnFireStatusChangedVisitor* OnFireStatusChangedVisitor(const sim::Frame& frame, sim::EntityRef entity,
                                                              bool active) {
    return RaiseWithFields<EventOnFireStatusChangedVisitor>(f_, frame, entity, active);
  }
  EventOnTempScoreChanged* OnTempScoreChanged(const sim::Frame& frame, int32_t tempScoreIndex,
                                              int32_t tempNewScore) {
    return RaiseWithFields<EventOnTempScoreChanged>(f_, frame, tempScoreIndex, tempNewScore);
  }
  EventShowEmote* ShowEmote(sim::EntityRef entity, int32_t emoteIndex, int32_t team) {
    return RaiseWithFields<EventShowEmote>(f_, entity, emoteIndex, team);
  }
  EventOnFieldRefresh* OnFieldRefresh(const sim::Frame& frame, sim::EntityRef field_entity) {
    return RaiseWithFields<EventOnFieldRefresh>(f_, frame, field_entity);
  }
  EventOnGameStateChanged* OnGameStateChanged(const sim::Frame& frame, EGameState oldState,
                                              EGameState newState) {
    return RaiseWithFields<EventOnGameStateChanged>(f_, frame, oldState, newState);
  }
  EventOnPlayerDataSet* OnPlayerDataSet(const sim::Frame& frame, PlayerRef player,
                                        const RuntimePlayer& playerData) {
    return RaiseWithFields<EventOnPlayerDataSet>(f_, frame, player, RuntimePlayerCopy::From(playerData));
  }
  EventOnPlayerLinkedToCharacter* OnPlayerLinkedToCharacter(const sim::Frame& frame,
                                                            sim::EntityRef playerEntity, PlayerRef player) {
    return RaiseWithFields<EventOnPlayerLinkedToCharacter>(f_, frame, playerEntity, player);
  }
  EventOnPlayerUnlinkedFromCharacter* OnPlayerUnlinkedFromCharacter(const sim::Frame& frame,
                                                                    sim::EntityRef playerEntity,
                                                                    PlayerRef player) {
    return RaiseWithFields<EventOnPlayerUnlinkedFromCharacter>(f_, frame, playerEntity, player);
  }
  EventFailedToLinkCharacter* FailedToLinkCharacter(const sim::Frame& frame, PlayerRef player) {
    return RaiseWithFields<EventFailedToLinkCharacter>(f_, frame, player);
  }
  EventOnBallEntitySetup* OnBallEntitySetup(const sim::Frame& frame, sim::EntityRef ballEntity) {
    return RaiseWithFields<EventOnBallEntitySetup>(f_, frame, ballEntity);
  }
  EventWarnPlayerAFK* WarnPlayerAFK(const sim::Frame& frame, sim::EntityRef playerEntity, PlayerRef player) {
    return RaiseWithFields<EventWarnPlayerAFK>(f_, frame, playerEntity, player);
  }
  EventDisconnectPlayerAFK* DisconnectPlayerAFK(const sim::Frame& frame, sim::EntityRef playerEntity,
                                                PlayerRef player) {
    return RaiseWithFields<EventDisconnectPlayerAFK>(f_, frame, playerEntity, player);
  }
  EventUpdateRoomPropertiesJoinable* UpdateRoomPropertiesJoinable(bool joinable) {
    return RaiseWithFields<EventUpdateRoomPropertiesJoinable>(f_, joinable);
  }
  EventUpdatePlayerPropertiesTeam* UpdatePlayerPropertiesTeam(PlayerRef player, int32_t team) {
    return RaiseWithFields<EventUpdatePlayerPropertiesTeam>(f_, player, team);
  }
  EventOnMatchRestart* OnMatchRestart(const sim::Frame& frame) {
    return RaiseWithFields<EventOnMatchRestart>(f_, frame);
  }
  EventOnGameInitialized* OnGameInitialized(const sim::Frame& frame, const Game& game) {
    return RaiseWithFields<EventOnGameInitialized>(f_, frame, game);
  }
  EventOnMatchTimerLeft* OnMatchTimerLeft(const sim::Frame& frame, int32_t time, EGameClockState clock) {
    return RaiseWithFields<EventOnMatchTimerLeft>(f_, frame, time, clock);
  }
  EventOnPlayerLateJoin* OnPlayerLateJoin(const sim::Frame& frame, sim::EntityRef playerEntity,
                                          PlayerRef player, sim::FP delay) {
    return RaiseWithFields<EventOnPlayerLateJoin>(f_, frame, playerEntity, player, delay);
  }
  EventOnPlayerReady* OnPlayerReady(const sim::Frame& frame, sim::EntityRef playerEntity, PlayerRef player) {
    return RaiseWithFields<EventOnPlayerReady>(f_, frame, playerEntity, player);
  }
  EventOnTeamRequestProcessed* OnTeamRequestProcessed(const sim::Frame& frame, PlayerRef player, int32_t team,
                                                      bool joined) {
    return RaiseWithFields<EventOnTeamRequestProcessed>(f_, frame, player, team, joined);
  }
  EventOnSetTeamNameProcessed* OnSetTeamNameProcessed(const sim::Frame& frame, int32_t team,
                                                      const TeamName& teamName) {
    return RaiseWithFields<EventOnSetTeamNameProcessed>(f_, frame, team, teamName);
  }
  EventKickPlayer* KickPlayer(const sim::Frame& frame, PlayerRef player, PlayerRef sender) {
    return RaiseWithFields<EventKickPlayer>(f_, frame, player, sender);
  }
  EventOnLastChanceTimerChanged* OnLastChanceTimerChanged(sim::FP normalizedTime) {
    return RaiseWithFields<EventOnLastChanceTimerChanged>(f_, normalizedTime);
  }
  EventOnGoal* OnGoal(const sim::Frame& frame, sim::EntityRef goalEntity, sim::EntityRef ballEntity,
                      sim::EntityRef scorerEntity) {
    return RaiseWithFields<EventOnGoal>(f_, frame, goalEntity, ballEntity, scorerEntity);
  }
  EventOnGoalsChanged* OnGoalsChanged(int32_t teamIndex, int32_t newGoals) {
    return RaiseWithFields<EventOnGoalsChanged>(f_, teamIndex, newGoals);
  }
  EventOnHealthChanged* OnHealthChanged(const sim::Frame& frame, sim::EntityRef entity, sim::FP oldHealth,
                                        sim::FP newHealth) {
    return RaiseWithFields<EventOnHealthChanged>(f_, frame, entity, oldHealth, newHealth);
  }
  EventOnBallKicked* OnBallKicked(sim::FPVector2 pos, sim::FP force) {
    return RaiseWithFields<EventOnBallKicked>(f_, pos, force);
  }
  EventOnKickStrengthChanged* OnKickStrengthChanged(const sim::Frame& frame, sim::EntityRef entity,
                                                    sim::FP oldKickStrength, sim::FP newKickStrength) {
    return RaiseWithFields<EventOnKickStrengthChanged>(f_, frame, entity, oldKickStrength, newKickStrength);
  }
  EventOnModifierAdded* OnModifierAdded(const sim::Frame& frame, sim::EntityRef entity, EModifier modifier,
                                        EModifierSource source, const ModifierSource& sourceData) {
    return RaiseWithFields<EventOnModifierAdded>(f_, frame, entity, modifier, source, sourceData);
  }
  EventOnModifierUpdated* OnModifierUpdated(const sim::Frame& frame, sim::EntityRef entity,
                                            EModifier modifier, EModifierSource source,
                                            const ModifierSource& sourceData) {
    return RaiseWithFields<EventOnModifierUpdated>(f_, frame, entity, modifier, source, sourceData);
  }
  EventOnModifierRemoved* OnModifierRemoved(const sim::Frame& frame, sim::EntityRef entity,
                                            EModifier modifier, EModifierSource source,
                                            const ModifierSource& sourceData) {
    return RaiseWithFields<EventOnModifierRemoved>(f_, frame, entity, modifier, source, sourceData);
  }
  EventOnMatchEventActivated* OnMatchEventActivated(const sim::Frame& frame, const MatchEvent& matchEvent) {
    return RaiseWithFields<EventOnMatchEventActivated>(f_, frame, matchEvent);
  }
  EventOnMatchEventDeactivated* OnMatchEventDeactivated(const sim::Frame& frame,
                                                        const MatchEvent& matchEvent) {
    return RaiseWithFields<EventOnMatchEventDeactivated>(f_, frame, matchEvent);
  }
  EventOnMatchEventUpdate* OnMatchEventUpdate(const sim::Frame& frame, const MatchEvent& matchEvent) {
    return RaiseWithFields<EventOnMatchEventUpdate>(f_, frame, matchEvent);
  }
  EventOnFireChargeAmountChanged* OnFireChargeAmountChanged(sim::EntityRef entity, sim::FP chargeAmount) {
    return RaiseWithFields<EventOnFireChargeAmountChanged>(f_, entity, chargeAmount);
  }
  EventOnBadgeEarned* OnBadgeEarned(const sim::Frame& frame, sim::EntityRef entity, EBadges badge) {
    return RaiseWithFields<EventOnBadgeEarned>(f_, frame, entity, badge);
  }
  EventOnBadgeEarnedLocal* OnBadgeEarnedLocal(const sim::Frame& frame, PlayerRef localPlayer, EBadges badge) {
    return RaiseWithFields<EventOnBadgeEarnedLocal>(f_, frame, localPlayer, badge);
  }
  EventOnScoreChanged* OnScoreChanged(sim::EntityRef entity, int32_t oldScore, int32_t newScore) {
    return RaiseWithFields<EventOnScoreChanged>(f_, entity, oldScore, newScore);
  }
  EventOnScoreboardStatChanged* OnScoreboardStatChanged(sim::EntityRef entity, EScoreboardStats stat,
                                                        int32_t oldCount, int32_t newCount) {
    return RaiseWithFields<EventOnScoreboardStatChanged>(f_, entity, stat, oldCount, newCount);
  }
  EventOnEntityRespawned* OnEntityRespawned(sim::EntityRef respawnedEntity, sim::FPVector2 spawnPointPosition,
                                            sim::FP spawnPointHeight, sim::FP spawnPointRotation) {
    return RaiseWithFields<EventOnEntityRespawned>(f_, respawnedEntity, spawnPointPosition, spawnPointHeight,
                                                   spawnPointRotation);
  }
  EventOnEntityAddedToTeam* OnEntityAddedToTeam(const sim::Frame& frame, sim::EntityRef entity,
                                                int32_t team) {
    return RaiseWithFields<EventOnEntityAddedToTeam>(f_, frame, entity, team);
  }
  EventOnEntityRemovedFromTeam* OnEntityRemovedFromTeam(const sim::Frame& frame, sim::EntityRef entity,
                                                        int32_t team) {
    return RaiseWithFields<EventOnEntityRemovedFromTeam>(f_, frame, entity, team);
  }
  EventTrainingStarted* TrainingStarted(const sim::Frame& frame, sim::AssetRef trainingMode) {
    return RaiseWithFields<EventTrainingStarted>(f_, frame, trainingMode);
  }
  EventTrainingCompleted* TrainingCompleted(const sim::Frame& frame) {
    return RaiseWithFields<EventTrainingCompleted>(f_, frame);
  }
  EventStepCompleted* StepCompleted(const sim::Frame& frame, const TrainingStep& trainingStep) {
    return RaiseWithFields<EventStepCompleted>(f_, frame, trainingStep);
  }
  EventHideUI* HideUI(const sim::Frame& frame, bool hide, EUIToHide elementToHide) {
    return RaiseWithFields<EventHideUI>(f_, frame, hide, elementToHide);
  }
  EventSubstepCompleted* SubstepCompleted(const sim::Frame& frame, const TrainingStep& trainingStep) {
    return RaiseWithFields<EventSubstepCompleted>(f_, frame, trainingStep);
  }
  EventStepStarted* StepStarted(const sim::Frame& frame, const TrainingStep& trainingStep) {
    return RaiseWithFields<EventStepStarted>(f_, frame, trainingStep);
  }
  EventOnWaypointStateChanged* OnWaypointStateChanged(sim::EntityRef waypointEntity, EWaypointState oldState,
                                                      EWaypointState newState) {
    return RaiseWithFields<EventOnWaypointStateChanged>(f_, waypointEntity, oldState, newState);
  }
  EventOnWaypointTriggered* OnWaypointTriggered(sim::EntityRef waypointEntity,
                                                sim::EntityRef triggeringEntity) {
    return RaiseWithFields<EventOnWaypointTriggered>(f_, waypointEntity, triggeringEntity);
  }
  EventOnWaypointSpawned* OnWaypointSpawned(const sim::Frame& frame, sim::EntityRef waypoint) {
    return RaiseWithFields<EventOnWaypointSpawned>(f_, frame, waypoint);
  }
  EventBallBounced* BallBounced(const sim::Frame& frame, sim::EntityRef ballEntity,
                                sim::FPVector3 bounceNormal, sim::FP impactForce, bool hitGoalPost,
                                sim::FPVector2 bouncePos) {
    return RaiseWithFields<EventBallBounced>(f_, frame, ballEntity, bounceNormal, impactForce, hitGoalPost,
                                             bouncePos);
  }
  EventOnBallStateChanged* OnBallStateChanged(const sim::Frame& frame, sim::EntityRef entity,
                                              EBallState oldState, EBallState newState) {
    return RaiseWithFields<EventOnBallStateChanged>(f_, frame, entity, oldState, newState);
  }
  EventOnBallOwnerChanged* OnBallOwnerChanged(const sim::Frame& frame, sim::EntityRef ballEntity,
                                              sim::EntityRef oldOwnerEntity, sim::EntityRef newOwnerEntity) {
    return RaiseWithFields<EventOnBallOwnerChanged>(f_, frame, ballEntity, oldOwnerEntity, newOwnerEntity);
  }
  EventOnBallModelIndexChanged* OnBallModelIndexChanged(sim::EntityRef ballEntity, int32_t modelIndex) {
    return RaiseWithFields<EventOnBallModelIndexChanged>(f_, ballEntity, modelIndex);
  }
  EventOnCharacterStateChanged* OnCharacterStateChanged(const sim::Frame& frame, sim::EntityRef entity,
                                                        ECharacterState oldState, ECharacterState newState) {
    return RaiseWithFields<EventOnCharacterStateChanged>(f_, frame, entity, oldState, newState);
  }
  EventOnTargetChanged* OnTargetChanged(const sim::Frame& frame, sim::EntityRef entity,
                                        sim::EntityRef targetEntity) {
    return RaiseWithFields<EventOnTargetChanged>(f_, frame, entity, targetEntity);
  }
  EventCharacterLanded* CharacterLanded(const sim::Frame& frame, sim::EntityRef entity) {
    return RaiseWithFields<EventCharacterLanded>(f_, frame, entity);
  }
  EventCharacterLandedSynced* CharacterLandedSynced(const sim::Frame& frame, sim::EntityRef entity) {
    return RaiseWithFields<EventCharacterLandedSynced>(f_, frame, entity);
  }
  EventDodgeBufferActivated* DodgeBufferActivated(const sim::Frame& frame, sim::EntityRef entity) {
    return RaiseWithFields<EventDodgeBufferActivated>(f_, frame, entity);
  }
  EventCharacterStomp* CharacterStomp(const sim::Frame& frame, sim::EntityRef entity) {
    return RaiseWithFields<EventCharacterStomp>(f_, frame, entity);
  }
  EventCharacterStomped* CharacterStomped(const sim::Frame& frame, sim::EntityRef entity) {
    return RaiseWithFields<EventCharacterStomped>(f_, frame, entity);
  }
  EventCharacterJumped* CharacterJumped(const sim::Frame& frame, sim::EntityRef entity) {
    return RaiseWithFields<EventCharacterJumped>(f_, frame, entity);
  }
  EventCharacterStartFalling* CharacterStartFalling(const sim::Frame& frame, sim::EntityRef entity) {
    return RaiseWithFields<EventCharacterStartFalling>(f_, frame, entity);
  }
  EventCharacterDidKick* CharacterDidKick(const sim::Frame& frame, sim::EntityRef entity, bool perfectKick,
                                          bool aerialKick) {
    return RaiseWithFields<EventCharacterDidKick>(f_, frame, entity, perfectKick, aerialKick);
  }
  EventOnEnterGoalArea* OnEnterGoalArea(const sim::Frame& frame, sim::EntityRef entity) {
    return RaiseWithFields<EventOnEnterGoalArea>(f_, frame, entity);
  }
  EventOnExitGoalArea* OnExitGoalArea(const sim::Frame& frame, sim::EntityRef entity) {
    return RaiseWithFields<EventOnExitGoalArea>(f_, frame, entity);
  }
  EventCharacterSteal* CharacterSteal(const sim::Frame& frame, sim::EntityRef entity) {
    return RaiseWithFields<EventCharacterSteal>(f_, frame, entity);
  }
  EventCharacterDodge* CharacterDodge(const sim::Frame& frame, sim::EntityRef entity) {
    return RaiseWithFields<EventCharacterDodge>(f_, frame, entity);
  }
  EventStaminaDepleted* StaminaDepleted(const sim::Frame& frame, sim::EntityRef entity) {
    return RaiseWithFields<EventStaminaDepleted>(f_, frame, entity);
  }
  EventStaminaRefilled* StaminaRefilled(const sim::Frame& frame, sim::EntityRef entity, bool wasExhausted) {
    return RaiseWithFields<EventStaminaRefilled>(f_, frame, entity, wasExhausted);
  }
  EventCharacterGotTackled* CharacterGotTackled(const sim::Frame& frame, sim::EntityRef entity,
                                                bool withBall) {
    return RaiseWithFields<EventCharacterGotTackled>(f_, frame, entity, withBall);
  }
  EventCharacterDidTackle* CharacterDidTackle(const sim::Frame& frame, sim::EntityRef entitySelf,
                                              sim::EntityRef entityOther) {
    return RaiseWithFields<EventCharacterDidTackle>(f_, frame, entitySelf, entityOther);
  }
  EventTrySprintWithoutStamina* TrySprintWithoutStamina(const sim::Frame& frame, sim::EntityRef entity) {
    return RaiseWithFields<EventTrySprintWithoutStamina>(f_, frame, entity);
  }
  EventOnCharacterInstantiated* OnCharacterInstantiated(const sim::Frame& frame, sim::EntityRef entity,
                                                        PlayerRef player) {
    return RaiseWithFields<EventOnCharacterInstantiated>(f_, frame, entity, player);
  }

 private:
  sim::Frame& f_;
};

template <class... Es>
struct EventTypeList {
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

inline constexpr int32_t kEventTypeCount = GameEventTypes::kCount;

struct EventFieldInfo {
  const char* name;
  EventFieldKind kind;
  const char* typeName;  // enumerations and records; null otherwise
};

// What a listener-side dispatcher knows of an event class.
struct EventType {
  int32_t id;
  const char* name;
  uint8_t flags;                           // kSynced, kNotSynced, or 0 for an abstract base
  int32_t parentId;                        // -1 for the plain events and EventFrameEvent
  std::span<const EventFieldInfo> fields;  // inherited ones first
  const sim::EventClassInfo* info;         // what the platform's dispatcher and ledger use

  bool IsAbstract() const { return flags == sim::kEventAbstract; }
  bool IsSynced() const { return (flags & sim::kEventSynced) != 0; }
};

// The class of an id 0 to 84; any other id raises std::out_of_range naming
// "eventID". Listener-side code, never called inside a tick.
const EventType& GetEventType(int32_t eventID);
// The id of the parent class: -1 when it is the engine's base, and for any id
// outside 0 to 84.
int32_t GetParentEventID(int32_t eventID);

}  // namespace ts

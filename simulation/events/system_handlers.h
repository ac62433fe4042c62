// The signals each of the match's game systems handles, as one base per
// system: GameSystem derives from GameSystemHandlers, and so on. Dispatch
// reaches a system through these interfaces, in system-list order, so the
// lists here decide who hears what:
//   - trigger enter goes to GoalSystem, CharacterSignalsSystem and
//     BackboardSystem, trigger exit to CharacterSignalsSystem;
//   - player connected, disconnected and data set go to GameSystem;
//   - a component added or removed goes to the system that owns it: Game to
//     GameSystem, TeamManager to TeamSystem, Character to CharacterSystem,
//     WaypointManager to WaypointSystem, Training to TrainingSystem.
// ControllerSystem, GrabBallSystem, SeparationSystem and EmoteSystem handle
// no signal. The bodies here do nothing; a system overrides the ones it acts on.
#pragma once

#include <cstdint>

#include "platform/sim/engine_signals.h"
#include "simulation/state/components.h"
#include "simulation/events/signals.h"

namespace ts {

// Each entry in the base list is a signal the system hears, and each has an empty body below, so a
// deriving system writes just the handlers it needs. To add a signal, add the base and its body
// together; to drop one, remove both. `override` stops the build when a body no longer matches a
// base in name and parameters.
struct GameSystemHandlers : ISignalOnGoal,
                            ISignalOnGoalsChanged,
                            sim::ISignalOnPlayerConnected,
                            sim::ISignalOnPlayerDisconnected,
                            sim::ISignalOnPlayerDataSet,
                            sim::ISignalOnComponentAdded<Game>,
                            sim::ISignalOnComponentRemoved<Game> {
  // A goal also reaches the badge, ball, on-fire and training handlers, so one call can run five
  // bodies. The three entities share one type: a handler that takes them in another order than
  // ISignalOnGoal still compiles.
  void OnGoal(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::EntityRef) override {}
  void OnGoalsChanged(sim::Frame&, int32_t, int32_t) override {}
  void OnPlayerConnected(sim::Frame&, int32_t) override {}
  void OnPlayerDisconnected(sim::Frame&, int32_t) override {}
  void OnPlayerDataSet(sim::Frame&, int32_t) override {}
  // The last parameter's type ties the handler to one component, so this runs for Game and not for
  // another type. The reference is not const, so a handler can fill in the component in place.
  void OnAdded(sim::Frame&, sim::EntityRef, Game&) override {}
  void OnRemoved(sim::Frame&, sim::EntityRef, Game&) override {}
};

struct TeamSystemHandlers : ISignalAddEntityToTeam,
                            ISignalRemoveEntityFromTeam,
                            sim::ISignalOnComponentAdded<TeamManager>,
                            sim::ISignalOnComponentRemoved<TeamManager> {
  void AddEntityToTeam(sim::Frame&, sim::EntityRef, int32_t) override {}
  void RemoveEntityFromTeam(sim::Frame&, sim::EntityRef) override {}
  // OnAdded has the same name in each base that hears components and differs by its last
  // parameter. A struct listening to two components would hold two overloads, and a system
  // overriding just one would hide the other from calls by name.
  void OnAdded(sim::Frame&, sim::EntityRef, TeamManager&) override {}
  void OnRemoved(sim::Frame&, sim::EntityRef, TeamManager&) override {}
};

struct ScoreSystemHandlers : ISignalOnBadgeAwarded, ISignalChangeScore, ISignalChangeScoreboardStat {
  // OnBadgeAwarded and AwardBadge are separate signals with the same parameters. This one goes to
  // the score and on-fire handlers, AwardBadge to the badge and training handlers, so picking the
  // wrong one compiles and is simply heard at another moment.
  void OnBadgeAwarded(sim::Frame&, sim::EntityRef, EBadges) override {}
  void ChangeScore(sim::Frame&, sim::EntityRef, int32_t) override {}
  void ChangeScoreboardStat(sim::Frame&, sim::EntityRef, EScoreboardStats, int32_t) override {}
};

struct SpawnSystemHandlers : ISignalRespawnEntity, ISignalRespawnAllPlayers, ISignalRespawnBall {
  // The one respawn signal here that names its entity. The two below carry just the frame, so
  // their handlers must find the players or the ball in it themselves.
  void RespawnEntity(sim::Frame&, sim::EntityRef, int32_t) override {}
  void RespawnAllPlayers(sim::Frame&) override {}
  void RespawnBall(sim::Frame&) override {}
};

// GotTackledResponse, DidStompResponse and KnockbackPlayer are also in
// CharacterSignalsSystemHandlers. A change to the parameters of one of them has to be made in both
// structs, and in the other structs that list it.
struct BadgeSystemHandlers : ISignalOnGameStateChanged,
                             ISignalOnGoal,
                             ISignalBecomeOnFire,
                             ISignalAwardBadge,
                             ISignalOnBallChangeOwner,
                             ISignalGotTackledResponse,
                             ISignalDidStompResponse,
                             ISignalKnockbackPlayer {
  // Both states have the same enum type, so the compiler does not notice if a handler swaps them.
  // The ball and training handlers hear this signal too.
  void OnGameStateChanged(sim::Frame&, EGameState, EGameState) override {}
  void OnGoal(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::EntityRef) override {}
  void BecomeOnFire(sim::Frame&, sim::EntityRef) override {}
  void AwardBadge(sim::Frame&, sim::EntityRef, EBadges) override {}
  void OnBallChangeOwner(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::EntityRef) override {}
  void GotTackledResponse(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::FPVector2) override {}
  void DidStompResponse(sim::Frame&, sim::EntityRef) override {}
  // The shockwave and the punch pass, in this order, the entity that pushes, the one pushed, the
  // push as a vector, how long it lasts, the friction and false. The two FP values stand side by
  // side, so swapping time and friction compiles. The character and on-fire handlers receive the
  // same call.
  void KnockbackPlayer(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::FPVector2, sim::FP, sim::FP,
                       bool) override {}
};

struct GoalSystemHandlers : ISignalChangeGoals, sim::ISignalOnTriggerEnter2D {
  // Takes the same parameter types as OnGoalsChanged, which goes to GameSystemHandlers instead;
  // the two are not interchangeable.
  void ChangeGoals(sim::Frame&, int32_t, int32_t) override {}
  // TriggerInfo2D comes by value, so what one handler changes in it does not reach the next. The
  // signature does not say what kind of trigger was entered, so a handler has to find out for
  // itself whether the event concerns it.
  void OnTriggerEnter2D(sim::Frame&, sim::TriggerInfo2D) override {}
};

struct BallSignalsSystemHandlers : ISignalOnPlayerEntityDestroyed,
                                   ISignalOnBallChangeOwner,
                                   ISignalBallEnterState {
  void OnPlayerEntityDestroyed(sim::Frame&, sim::EntityRef, PlayerRef) override {}
  // The badge and training handlers hear this too, so work done here may come before or after
  // theirs, depending on the system list.
  void OnBallChangeOwner(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::EntityRef) override {}
  void BallEnterState(sim::Frame&, sim::EntityRef, EBallState) override {}
};

struct CharacterSignalsSystemHandlers : ISignalOnTacklePlayer,
                                        ISignalGotTackledResponse,
                                        ISignalDidTackleResponse,
                                        ISignalOnGoombaStompPlayer,
                                        ISignalDidStompResponse,
                                        ISignalGotStompedResponse,
                                        ISignalKnockbackPlayer,
                                        sim::ISignalOnTriggerEnter2D,
                                        sim::ISignalOnTriggerExit2D {
  void OnTacklePlayer(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::FPVector2) override {}
  void GotTackledResponse(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::FPVector2) override {}
  void DidTackleResponse(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::FPVector2) override {}
  void OnGoombaStompPlayer(sim::Frame&, sim::EntityRef, sim::EntityRef) override {}
  // Carries a single entity, while GotStompedResponse carries two, so a handler cannot learn the
  // other party of the stomp from this signal.
  void DidStompResponse(sim::Frame&, sim::EntityRef) override {}
  void GotStompedResponse(sim::Frame&, sim::EntityRef, sim::EntityRef) override {}
  void KnockbackPlayer(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::FPVector2, sim::FP, sim::FP,
                       bool) override {}
  void OnTriggerEnter2D(sim::Frame&, sim::TriggerInfo2D) override {}
  // The goal and backboard handlers hear enter but not exit, so state that must be undone when
  // something leaves a trigger can be undone by signal in this system alone.
  void OnTriggerExit2D(sim::Frame&, sim::TriggerInfo2D) override {}
};

struct KickSignalsSystemHandlers : ISignalChargeKick,
                                   ISignalSetKickDirection,
                                   ISignalDoKick,
                                   ISignalDoKickFromCharacter,
                                   ISignalDoKickFromBall {
  // Kick comes by non-const reference here and in the four signals below. A handler writes
  // straight into the caller's Kick, and the change is still there when the signal returns.
  void ChargeKick(sim::Frame&, Kick&, sim::FP) override {}
  void SetKickDirection(sim::Frame&, Kick&, sim::FPVector2) override {}
  // The training handler gets the same Kick object. Whichever system is earlier in the list acts
  // first, and the later one sees the Kick as the first left it.
  void DoKick(sim::Frame&, Kick&, sim::EntityRef, sim::EntityRef) override {}
  void DoKickFromCharacter(sim::Frame&, Kick&, sim::EntityRef, sim::EntityRef, bool, bool) override {}
  void DoKickFromBall(sim::Frame&, Kick&, sim::EntityRef, sim::FPVector2, sim::FP) override {}
};

struct BallSystemHandlers : ISignalOnGameStateChanged, ISignalOnGoal {
  void OnGameStateChanged(sim::Frame&, EGameState, EGameState) override {}
  void OnGoal(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::EntityRef) override {}
};

struct CharacterSystemHandlers : ISignalSwitchCharacterState,
                                 sim::ISignalOnComponentAdded<Character>,
                                 sim::ISignalOnComponentRemoved<Character> {
  // This signal carries one state, the one to switch to. OnCharacterStateChanged, which the
  // training handlers hear, carries two and is a different signal.
  void SwitchCharacterState(sim::Frame&, sim::EntityRef, ECharacterState) override {}
  void OnAdded(sim::Frame&, sim::EntityRef, Character&) override {}
  void OnRemoved(sim::Frame&, sim::EntityRef, Character&) override {}
};

struct BackboardSystemHandlers : sim::ISignalOnTriggerEnter2D {
  void OnTriggerEnter2D(sim::Frame&, sim::TriggerInfo2D) override {}
};

struct OnFireSystemHandlers : ISignalOnGoal,
                              ISignalOnBadgeAwarded,
                              ISignalCharacterGotTackled,
                              ISignalGotStompedResponse,
                              ISignalKnockbackPlayer {
  void OnGoal(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::EntityRef) override {}
  void OnBadgeAwarded(sim::Frame&, sim::EntityRef, EBadges) override {}
  // Not the same as GotTackledResponse: this one carries one entity and a flag, and goes to
  // on-fire and training, while the other carries two entities and a vector and goes to the badge
  // and character handlers.
  void CharacterGotTackled(sim::Frame&, sim::EntityRef, bool) override {}
  void GotStompedResponse(sim::Frame&, sim::EntityRef, sim::EntityRef) override {}
  void KnockbackPlayer(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::FPVector2, sim::FP, sim::FP,
                       bool) override {}
};

struct WaypointSystemHandlers : ISignalOnWaypointTriggered,
                                sim::ISignalOnComponentAdded<WaypointManager>,
                                sim::ISignalOnComponentRemoved<WaypointManager> {
  void OnWaypointTriggered(sim::Frame&, sim::EntityRef, sim::EntityRef) override {}
  void OnAdded(sim::Frame&, sim::EntityRef, WaypointManager&) override {}
  void OnRemoved(sim::Frame&, sim::EntityRef, WaypointManager&) override {}
};

// Many of these signals are also handled by another system, such as goals, kicks, stomps and
// changes of the ball's owner. Whether a training handler sees the frame before or after that
// system has acted depends on their places in the system list, so moving it there can change what
// it observes.
struct TrainingSystemHandlers : ISignalOnShowEmote,
                                ISignalOnGameStateChanged,
                                ISignalOnPlayerLinkedToCharacter,
                                ISignalOnGoal,
                                ISignalAwardBadge,
                                ISignalExhaustedDialogue,
                                ISignalStepCompleted,
                                ISignalSubstepCompleted,
                                ISignalOnWaypointTriggered,
                                ISignalOnBallChangeOwner,
                                ISignalCharacterGotTackled,
                                ISignalDidStompResponse,
                                ISignalDoKick,
                                ISignalOnCharacterStateChanged,
                                sim::ISignalOnComponentAdded<Training>,
                                sim::ISignalOnComponentRemoved<Training> {
  void OnShowEmote(sim::Frame&, sim::EntityRef, int32_t) override {}
  void OnGameStateChanged(sim::Frame&, EGameState, EGameState) override {}
  void OnPlayerLinkedToCharacter(sim::Frame&, sim::EntityRef, PlayerRef) override {}
  void OnGoal(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::EntityRef) override {}
  void AwardBadge(sim::Frame&, sim::EntityRef, EBadges) override {}
  void ExhaustedDialogue(sim::Frame&) override {}
  void StepCompleted(sim::Frame&, TrainingStep) override {}
  // Has the same parameters as StepCompleted, so only the name tells a finished substep from a
  // finished step.
  void SubstepCompleted(sim::Frame&, TrainingStep) override {}
  void OnWaypointTriggered(sim::Frame&, sim::EntityRef, sim::EntityRef) override {}
  void OnBallChangeOwner(sim::Frame&, sim::EntityRef, sim::EntityRef, sim::EntityRef) override {}
  void CharacterGotTackled(sim::Frame&, sim::EntityRef, bool) override {}
  void DidStompResponse(sim::Frame&, sim::EntityRef) override {}
  void DoKick(sim::Frame&, Kick&, sim::EntityRef, sim::EntityRef) override {}
  void OnCharacterStateChanged(sim::Frame&, sim::EntityRef, ECharacterState, ECharacterState) override {}
  void OnAdded(sim::Frame&, sim::EntityRef, Training&) override {}
  void OnRemoved(sim::Frame&, sim::EntityRef, Training&) override {}
};

}  // namespace ts

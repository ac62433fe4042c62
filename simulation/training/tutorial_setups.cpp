// The scene of each goal. A set-up runs in full when its step starts and,
// without its first-call part, after each sub-step. Unless said otherwise
// everything is put on the ground, looking along +x.
#include "platform/sim/fp_vector.h"
#include "simulation/ball/ball_system.h"
#include "simulation/events/signals.h"
#include "simulation/state/components.h"
#include "simulation/training/training_system.h"
#include "simulation/training/training_tutorial.h"
#include "simulation/training/waypoint_data.h"

namespace ts::tutorial_setups {
namespace {

using sim::FP;
using sim::FPVector2;

// The ball is dropped from this high in the jump and stomp exercises.
constexpr FP kDropHeight = FP::FromInt(5);

sim::EntityRef Learner(sim::Frame& f) { return TrainingSystem::GetTraining(f).playerCharacterTraining; }
sim::EntityRef BotOf(sim::Frame& f) { return TrainingSystem::GetTraining(f).botTraining; }
sim::EntityRef BallOf(sim::Frame& f) { return BallSystem::GetBallManager(f).ballEntity; }

void Place(sim::Frame& f, sim::EntityRef e, FPVector2 at, FP height = {}, FP rotation = {}) {
  TrainingMode::TeleportEntityToCoordinates(f, e, at, height, rotation);
}
void PlaceLearnerAtStart(sim::Frame& f) { Place(f, Learner(f), TrainingSystem::GetTraining(f).currentStep.charInitPos); }

// From the training bot (whoever actually holds it loses it too). Without a
// learner's character the ball stays where it is.
void GiveBallToLearner(sim::Frame& f) {
  const sim::EntityRef learner = Learner(f);
  if (!f.Exists(learner)) return;
  signals::OnBallChangeOwner(f, BallOf(f), BotOf(f), learner);
}

void NewBot(sim::Frame& f, const TrainingMode& mode, int32_t team) {
  TrainingMode::DestroyBotTraining(f);
  mode.CreateBotTraining(f, team);
}

}  // namespace

void OnPathCompletedStep(sim::Frame& f, bool first) {
  if (first) PlaceLearnerAtStart(f);
}

void OnCharacterStoleBallStep(sim::Frame& f, const TrainingMode& mode, bool first) {
  if (first) NewBot(f, mode, 1);
  BallSystem::ResetBall(f);
  BallSystem::SetBallState(f, EBallState::Idle);
  PlaceLearnerAtStart(f);
  Place(f, BotOf(f), {});
  Place(f, BallOf(f), {});
}

// Set once per step: the bot passes the ball back after each pass.
void OnCharacterTapPassStep(sim::Frame& f, const TrainingMode& mode, bool first) {
  if (!first) return;
  NewBot(f, mode, 0);
  PlaceLearnerAtStart(f);
  Place(f, BotOf(f), {}, {}, sim::fp::Pi);
  Place(f, BallOf(f), {FP::FromInt(-15), {}});
  BallSystem::SetBallState(f, EBallState::Idle);
  GiveBallToLearner(f);
}

void OnCharacterKickStep(sim::Frame& f, bool first) {
  if (first) {
    const sim::EntityRef ball = BallOf(f);
    const Ball* b = f.TryGet<Ball>(ball);
    signals::OnBallChangeOwner(f, ball, b != nullptr ? b->playerHeld : sim::EntityRef::None(), sim::EntityRef::None());
    TrainingMode::DestroyBotTraining(f);
  }
  // One position per sub-step; the centre for those the list lacks.
  const TrainingStep& step = TrainingSystem::GetTraining(f).currentStep;
  FPVector2 at = {};
  if (const WaypointData* positions = FindWaypointData(f, step.positionData);
      positions != nullptr && step.currentSubStep >= 0 &&
      static_cast<size_t>(step.currentSubStep) < positions->waypointsCoordinates.size())
    at = positions->waypointsCoordinates[static_cast<size_t>(step.currentSubStep)];
  Place(f, Learner(f), at);
  Place(f, BallOf(f), at);
  BallSystem::SetBallState(f, EBallState::Idle);
}

void OnCharacterPerfectKickStep(sim::Frame& f, bool first) {
  if (first) TrainingMode::DestroyBotTraining(f);
  PlaceLearnerAtStart(f);
  Place(f, BallOf(f), {FP::FromInt(25), {}});
  BallSystem::SetBallState(f, EBallState::Idle);
}

void OnCharacterKnockbackWithBallStep(sim::Frame& f, const TrainingMode& mode, bool first) {
  if (first) NewBot(f, mode, 1);
  PlaceLearnerAtStart(f);
  Place(f, BotOf(f), {}, {}, sim::fp::Pi);
  Place(f, BallOf(f), {FP::FromInt(25), {}});
  BallSystem::SetBallState(f, EBallState::Idle);
  GiveBallToLearner(f);
}

void OnCharacterLobStep(sim::Frame& f, const TrainingMode& mode, bool first) {
  if (first) NewBot(f, mode, 1);
  PlaceLearnerAtStart(f);
  Place(f, BotOf(f), {});
  Place(f, BallOf(f), {FP::FromInt(-8), {}});
  BallSystem::SetBallState(f, EBallState::Idle);
  GiveBallToLearner(f);
}

void OnCharacterDodgeStep(sim::Frame& f, const TrainingMode& mode, bool first) {
  if (first) NewBot(f, mode, 1);
  const FPVector2 start{FP::FromInt(-12), {}};
  Place(f, Learner(f), start);
  Place(f, BotOf(f), {});
  Place(f, BallOf(f), start);
  BallSystem::SetBallState(f, EBallState::Idle);
  // A full bar: the dodge needs it.
  if (Character* learner = f.TryGet<Character>(Learner(f))) learner->Stamina = sim::fp::One;
  GiveBallToLearner(f);
}

// The ball is parked, woken and then dropped, as in the stomp exercise: a
// reset after the placement would take it back to its spawn point.
void OnCharacterJumpStep(sim::Frame& f, bool first) {
  if (first) TrainingMode::DestroyBotTraining(f);
  Place(f, Learner(f), {FP::FromInt(-6), {}});
  BallSystem::ResetBall(f);
  BallSystem::SetBallState(f, EBallState::Idle);
  Place(f, BallOf(f), {}, kDropHeight);
}

void OnCharacterStompStep(sim::Frame& f, const TrainingMode& mode, bool first) {
  if (first) NewBot(f, mode, 0);
  BallSystem::ResetBall(f);
  BallSystem::SetBallState(f, EBallState::Idle);
  Place(f, Learner(f), {FP::FromInt(-6), {}});
  Place(f, BotOf(f), {FP::FromInt(4), {}});
  Place(f, BallOf(f), {}, kDropHeight);
}

void OnEmoteStep(sim::Frame& f, bool first) {
  if (first) TrainingMode::DestroyBotTraining(f);
  BallSystem::ResetBall(f);
  Place(f, Learner(f), {});
}

}  // namespace ts::tutorial_setups

// TrainingSystem's per-tick update: the delay clock, the dialogue command,
// and the scripting that keeps each exercise going between set-ups. It runs
// last in the tick, so what it writes into the training bot's input is read
// by the characters in the next tick; the bot's own graph is passive and
// does not overwrite it.
#include "platform/sim/fp_vector.h"
#include "platform/sim/tick_context.h"
#include "platform/sim/transform.h"
#include "simulation/ball/ball_system.h"
#include "simulation/events/signals.h"
#include "simulation/match/game_system.h"
#include "simulation/state/components.h"
#include "simulation/state/input.h"
#include "simulation/training/training_mode.h"
#include "simulation/training/training_system.h"
#include "simulation/wire/commands.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;

// The tap-pass bot turns to the learner almost without moving (0.01) and
// passes back while its Timer is within 0.99 s to 1.25 s.
constexpr FP kTurnOnTheSpot = FP::FromRaw(655);
constexpr FP kPassBackFrom = FP::FromRaw(64881);
constexpr FP kPassBackTo = FP::FromRaw(81920);
// A ball slower than this (squared: 0.5) has come to rest.
constexpr FP kRestingSpeedSquared = FP::FromRaw(32768);
// Exercises start again when the ball has been left alone this long.
constexpr FP kLobResetTime = FP::FromInt(3);
constexpr FP kKickResetTime = FP::FromRaw(49152);  // 0.75
constexpr FP kDropResetTime = FP::FromInt(3);
// The dodge bot tackles closer than this.
constexpr FP kDodgeTackleDistance = FP::FromInt(3);

// What one tick's scripting works on; references into the frame for one call.
struct Scene {
  Training& training;
  sim::EntityRef learner;
  sim::EntityRef bot;
  sim::EntityRef ball;
};

FPVector2 PositionOf(const sim::Frame& f, sim::EntityRef e) {
  const sim::Transform2D* t = f.TryGet<sim::Transform2D>(e);
  return t != nullptr ? t->position : FPVector2{};
}

void GiveBallToLearner(sim::Frame& f, const Scene& s) {
  if (!f.Exists(s.learner)) return;
  const Ball* ball = f.TryGet<Ball>(s.ball);
  signals::OnBallChangeOwner(f, s.ball, ball != nullptr ? ball->playerHeld : sim::EntityRef::None(), s.learner);
}

void PlaceBallAtLearner(sim::Frame& f, const Scene& s) {
  if (!f.Exists(s.learner)) return;
  TrainingMode::TeleportEntityToCoordinates(f, s.ball, PositionOf(f, s.learner), {}, {});
}

void SendBotToCentre(sim::Frame& f, const Scene& s) {
  Controller* controller = f.TryGet<Controller>(s.bot);
  if (controller == nullptr) return;
  const FPVector2 toCentre = -PositionOf(f, s.bot);
  controller->Input.MoveDirection =
      sim::SqrLength(toCentre) > sim::fp::One ? sim::ClampMagnitude(toCentre, sim::fp::One) : FPVector2{};
}

void ResetExercise(sim::Frame& f, const Scene& s) {
  TrainingMode::TeleportEntityToCoordinates(f, s.learner, s.training.currentStep.charInitPos, {}, {});
  PlaceBallAtLearner(f, s);
  GiveBallToLearner(f, s);
}

// The ball back at the learner's feet after it went out of play.
void ReviveBallAtLearner(sim::Frame& f, const Scene& s) {
  PlaceBallAtLearner(f, s);
  BallSystem::SetBallState(f, EBallState::Idle);
  GiveBallToLearner(f, s);
}

bool IsResting(const sim::Frame& f, sim::EntityRef ball) {
  const Velocity* v = f.TryGet<Velocity>(ball);
  return v == nullptr || sim::SqrLength(v->horizontalVelocity()) < kRestingSpeedSquared;
}

void ScriptTapPass(sim::Frame& f, const Scene& s, const Ball& ball, bool heldByOther) {
  if (heldByOther) {
    if (Controller* controller = f.TryGet<Controller>(s.bot)) {
      const Character* bot = f.TryGet<Character>(s.bot);
      const FP timer = bot != nullptr ? bot->Timer : FP{};
      controller->Input.MoveDirection = sim::Normalized(PositionOf(f, s.learner) - PositionOf(f, s.bot)) * kTurnOnTheSpot;
      SetButton(f, controller->Input.Kick, timer >= kPassBackFrom && timer <= kPassBackTo);
    }
  } else {
    if (ball.CurrentState == EBallState::Idle && IsResting(f, s.ball)) GiveBallToLearner(f, s);
    SendBotToCentre(f, s);
  }
  if (f.Get<Ball>(s.ball).CurrentState == EBallState::Inactive) ReviveBallAtLearner(f, s);
}

void ScriptKickExercise(sim::Frame& f, const Scene& s, ETrainingGoals goal) {
  const Ball& ball = f.Get<Ball>(s.ball);
  switch (goal) {
    case ETrainingGoals::CharacterKick:
      if (ball.CurrentState == EBallState::Inactive) {
        PlaceBallAtLearner(f, s);
      } else if (IsResting(f, s.ball)) {
        BallSystem::SetBallState(f, EBallState::Inactive);
        BallSystem::SetBallState(f, EBallState::Idle);
        GiveBallToLearner(f, s);
      }
      return;
    case ETrainingGoals::CharacterLob:
      // An exhausted bot cannot defend.
      if (Character* bot = f.TryGet<Character>(s.bot)) {
        bot->Stamina = FP{};
        signals::SwitchCharacterState(f, s.bot, ECharacterState::Exhausted);
      }
      if (f.Get<Ball>(s.ball).Timer > kLobResetTime) ResetExercise(f, s);
      if (f.Get<Ball>(s.ball).CurrentState == EBallState::Inactive) ReviveBallAtLearner(f, s);
      return;
    default:  // CharacterPerfectKick, CharacterKnockbackWithBall
      if (ball.Timer > kKickResetTime) ResetExercise(f, s);
      return;
  }
}

void ScriptDodge(sim::Frame& f, const Scene& s) {
  Controller* controller = f.TryGet<Controller>(s.bot);
  if (controller == nullptr || !f.Exists(s.learner)) return;
  const FPVector2 learner = PositionOf(f, s.learner);
  const FPVector2 bot = PositionOf(f, s.bot);
  // Chases only while the learner is still on its -x side.
  if (learner.x - bot.x < FP{}) {
    controller->Input.MoveDirection = sim::Normalized(learner - bot);
    SetButton(f, controller->Input.Tackle, sim::Distance(learner, bot) < kDodgeTackleDistance);
  } else {
    controller->Input.MoveDirection = FPVector2{};
    SetButton(f, controller->Input.Tackle, false);
  }
}

bool IsKickExercise(ETrainingGoals g) {
  return g == ETrainingGoals::CharacterKick || g == ETrainingGoals::CharacterPerfectKick ||
         g == ETrainingGoals::CharacterKnockbackWithBall || g == ETrainingGoals::CharacterLob;
}

}  // namespace

void TrainingSystem::Update(sim::Frame& f) {
  Training* found = f.TryGetSingleton<Training>();
  const MatchSetup* match = GameSystem::GetMatchSetup(f);
  const TrainingMode* mode = found != nullptr && match != nullptr ? match->assets->FindAsset<TrainingMode>(found->trainingMode) : nullptr;
  if (mode == nullptr) return;
  Training& training = *found;

  if (training.shouldRunTimer) training.timer += f.DeltaTime();
  for (int32_t slot = 0; slot < sim::PlayerCount(f); ++slot)
    if (sim::GetPlayerCommand<CommandExhaustedDialogue>(f, slot) != nullptr) signals::ExhaustedDialogue(f);
  if (training.shouldRunTimer && training.timer > training.currentStep.substepDelayAction) {
    training.shouldRunTimer = false;
    training.timer = FP{};
    mode->OnSubstepDelayAction(f);
  }

  const Scene s{training, training.playerCharacterTraining, training.botTraining, BallSystem::GetBallManager(f).ballEntity};
  if (!f.Has<Ball>(s.ball)) return;
  const ETrainingGoals goal = training.currentStep.trainingGoal;
  const Ball& ball = f.Get<Ball>(s.ball);
  const bool heldByOther =
      ball.CurrentState == EBallState::Held && ball.playerHeld.IsValid() && ball.playerHeld != s.learner;

  if (goal == ETrainingGoals::CharacterStoleBall) SendBotToCentre(f, s);
  if (goal == ETrainingGoals::CharacterTapPass) ScriptTapPass(f, s, ball, heldByOther);
  if (IsKickExercise(goal) && (ball.CurrentState == EBallState::Idle || ball.CurrentState == EBallState::Inactive ||
                               heldByOther))
    ScriptKickExercise(f, s, goal);

  // Each step below reads the goal again: the scripting above may have
  // completed a step.
  const ETrainingGoals now = training.currentStep.trainingGoal;
  const Ball& after = f.Get<Ball>(s.ball);
  if ((now == ETrainingGoals::CharacterJump || now == ETrainingGoals::CharacterStomp) &&
      (after.CurrentState == EBallState::Held || after.CurrentState == EBallState::Idle) && after.Timer > kDropResetTime)
    mode->OnSubstepDelayAction(f);
  if (training.currentStep.trainingGoal == ETrainingGoals::CharacterDodge) ScriptDodge(f, {training, training.playerCharacterTraining, training.botTraining, s.ball});
}

}  // namespace ts

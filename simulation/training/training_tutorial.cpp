/*
 * Runs a tutorial as a counter over a dictionary of authored steps, keeping all changing state in
 * the frame's Training singleton, so the methods here are const. Starting a step copies its entry
 * into currentStep, sets the scene and announces it. A reported goal raises the sub-step count and
 * sends a signal; TrainingSystem answers it with OnSubstepDelayAction, at once or after the delay.
 * That re-sets the scene and, when the count is full, signals the step's completion, which leads
 * back to TryStartNextStep. SetupStepsDictionnary must have run before StartTraining.
 */
#include "simulation/training/training_tutorial.h"

#include <string>

#include "platform/sim/sim_error.h"
#include "simulation/state/components.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/training/training_system.h"
#include "simulation/training/waypoint_data.h"
#include "simulation/training/waypoint_system.h"

namespace ts {
namespace {

// Room for a short tutorial; the dictionary grows past it.
constexpr int32_t kInitialStepCapacity = 5;

// Goals whose steps leave the touch controls as the step before left them.
constexpr bool HidesUI(ETrainingGoals goal) {
  return goal != ETrainingGoals::DialogueOnly && goal != ETrainingGoals::CharacterTackle &&
         goal != ETrainingGoals::CharacterTackled;
}

}  // namespace

void TrainingTutorial::SetupStepsDictionnary(sim::Frame& f) const {
  Training& training = TrainingSystem::GetTraining(f);
  // Releases any earlier dictionary before its handle is overwritten; otherwise the old one could
  // no longer be freed.
  f.FreeDictionary(training.steps);
  training.steps = f.AllocateDictionary<int32_t, TrainingStep>(kInitialStepCapacity);
  auto steps = f.Dictionary(training.steps);
  for (size_t i = 0; i < Steps().size(); ++i) steps.Set(static_cast<int32_t>(i), Steps()[i]);
  // StartNextStep raises the counter before reading, so -1 makes key 0 the first step.
  training.currentStepCount = -1;
}

TrainingStep TrainingTutorial::CreateStep(sim::Frame&, int32_t nbSubsteps, ETrainingGoals goal) const {
  // Everything but the goal and the count keeps its default, so the caller fills in delays,
  // waypoints and hide flags.
  TrainingStep step = {};
  step.trainingGoal = goal;
  step.nbSubsteps = nbSubsteps;
  return step;
}

void TrainingTutorial::StartTraining(sim::Frame& f) const {
  // Runs first, so the first step's events, or the tutorial's end, reach listeners before
  // TrainingStarted.
  TryStartNextStep(f);
  events::TrainingStarted(f, Ref());
}

bool TrainingTutorial::TryStartNextStep(sim::Frame& f) const {
  const Training& training = TrainingSystem::GetTraining(f);
  const int32_t count = training.steps.IsAllocated() ? f.Dictionary(training.steps).Count() : 0;
  // With two steps the counter goes from -1 to 0 and from 0 to 1; then 1 + 1 < 2 is false and the
  // tutorial ends, with the counter left on the last step. An unallocated dictionary counts as
  // empty and ends it directly.
  if (training.currentStepCount + 1 < count) {
    StartNextStep(f);
    return true;
  }
  EndTraining(f);
  return false;
}

void TrainingTutorial::StartNextStep(sim::Frame& f) const {
  Training& training = TrainingSystem::GetTraining(f);
  ++training.currentStepCount;
  const TrainingStep* step = f.Dictionary(training.steps).TryGet(training.currentStepCount);
  if (step == nullptr) throw sim::SimError("TrainingTutorial: no step " + std::to_string(training.currentStepCount));
  // A copy, so counting sub-steps changes currentStep and leaves the authored entry as it was.
  training.currentStep = *step;
  if (const WaypointData* path = FindWaypointData(f, training.currentStep.waypointData))
    WaypointSystem::CreatePath(f, *path);
  // The path and the scene are in place before StepStarted is raised. The Training is then fetched
  // again, not read through the reference taken before the set-up ran.
  tutorial_setups::SetUpGoal(f, *this, training.currentStep.trainingGoal, true);
  events::StepStarted(f, TrainingSystem::GetTraining(f).currentStep);
}

bool TrainingTutorial::IsCurrentSubstepCompleted(sim::Frame& f, ETrainingGoals achieved) const {
  Training& training = TrainingSystem::GetTraining(f);
  TrainingStep& current = training.currentStep;
  // The second test matters during the delay after the last sub-step: at 2 of 2 the goal is still
  // current, but achieving it again must not count.
  if (achieved != current.trainingGoal || current.currentSubStep >= current.nbSubsteps) return false;
  // Raised before the signal, because OnSubstepDelayAction may run inside it and decides from this
  // count whether the step is over.
  ++current.currentSubStep;
  // The handler may start the next step and overwrite currentStep: the event
  // carries this step, and listeners hear it before the next one starts.
  const TrainingStep completed = current;
  events::SubstepCompleted(f, completed);
  signals::SubstepCompleted(f, completed);
  return true;
}

void TrainingTutorial::EndTraining(sim::Frame& f) const {
  events::HideUI(f, false, EUIToHide::KickJoystick);
  events::TrainingCompleted(f);
}

void TrainingTutorial::OnSubstepDelayAction(sim::Frame& f) const {
  Training& training = TrainingSystem::GetTraining(f);
  // Whoever calls, the clock stops: an early re-set leaves none running.
  training.shouldRunTimer = false;
  training.timer = sim::FP{};
  // The scene is re-set after the last sub-step as well, before the step completes and the next
  // one sets its own.
  tutorial_setups::SetUpGoal(f, *this, training.currentStep.trainingGoal, false);
  const TrainingStep& current = TrainingSystem::GetTraining(f).currentStep;
  // At 1 of 2 the step goes on with the fresh scene; at 2 of 2 it falls through and completes.
  if (current.currentSubStep < current.nbSubsteps) return;
  // Copied because the signal's handler starts the next step, which overwrites currentStep.
  const TrainingStep completed = current;
  events::StepCompleted(f, completed);
  signals::StepCompleted(f, completed);
}

void TrainingTutorial::HandleHideUI(sim::Frame& f) {
  // Works on a copy, so all four events describe the same step. A false flag shows its control
  // instead of hiding it.
  const TrainingStep step = TrainingSystem::GetTraining(f).currentStep;
  events::HideUI(f, step.hideKickJoystick, EUIToHide::KickJoystick);
  events::HideUI(f, step.hideMoveJoystick, EUIToHide::MoveJoystick);
  events::HideUI(f, step.hideTackleButton, EUIToHide::TackleButton);
  events::HideUI(f, step.hideEmoteJoystick, EUIToHide::EmoteJoystick);
}

// Multiplying before dividing keeps precision in fixed point: 1 / 180 alone would be cut to 364
// raw. For 90 degrees, 90 * pi is about 282.74, and dividing by 180 gives about 1.571.
sim::FP TrainingTutorial::DegreesToRadians(sim::FP degrees) { return degrees * sim::fp::Pi / sim::FP::FromInt(180); }

void tutorial_setups::SetUpGoal(sim::Frame& f, const TrainingMode& mode, ETrainingGoals goal, bool first) {
  // The controls are set once per step; a re-set after a sub-step raises no HideUI events.
  if (first && HidesUI(goal)) TrainingTutorial::HandleHideUI(f);
  switch (goal) {
    case ETrainingGoals::PathCompleted: return OnPathCompletedStep(f, first);
    case ETrainingGoals::CharacterStoleBall: return OnCharacterStoleBallStep(f, mode, first);
    case ETrainingGoals::CharacterTapPass: return OnCharacterTapPassStep(f, mode, first);
    case ETrainingGoals::CharacterKick: return OnCharacterKickStep(f, first);
    case ETrainingGoals::CharacterPerfectKick: return OnCharacterPerfectKickStep(f, first);
    case ETrainingGoals::CharacterKnockbackWithBall: return OnCharacterKnockbackWithBallStep(f, mode, first);
    case ETrainingGoals::CharacterLob: return OnCharacterLobStep(f, mode, first);
    case ETrainingGoals::CharacterDodge: return OnCharacterDodgeStep(f, mode, first);
    case ETrainingGoals::CharacterJump: return OnCharacterJumpStep(f, first);
    case ETrainingGoals::CharacterStomp: return OnCharacterStompStep(f, mode, first);
    case ETrainingGoals::Emote: return OnEmoteStep(f, first);
    default: return;
  }
}

}  // namespace ts

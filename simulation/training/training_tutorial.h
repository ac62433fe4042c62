// TrainingTutorial: the tutorial's steps run one after the other. A step
// sets the scene for its goal (the learner's character, the training bot and
// the ball), counts the goal each time the learner achieves it, sets the
// scene again after each sub-step, and hands over to the next step once all
// its sub-steps are done; after the last step the tutorial ends.
//
// The client follows through events, raised in this order for a step:
// HideUI for the four controls (steps of goals DialogueOnly, CharacterTackle
// and CharacterTackled leave the controls as they are), StepStarted, one
// SubstepCompleted per sub-step, StepCompleted. Each completion event carries
// the step as it stood at that moment and comes before its signal, whose
// handler may already start the next step.
#pragma once

#include "simulation/training/training_mode.h"

namespace ts {

class TrainingTutorial final : public TrainingMode {
 public:
  // Training.steps from the authored steps, keys 0, 1, 2 ... in order.
  void SetupStepsDictionnary(sim::Frame& f) const override;
  TrainingStep CreateStep(sim::Frame& f, int32_t nbSubsteps, ETrainingGoals goal) const override;
  // The first step (or the end, without steps), then EventTrainingStarted.
  void StartTraining(sim::Frame& f) const override;
  bool TryStartNextStep(sim::Frame& f) const override;
  void StartNextStep(sim::Frame& f) const override;
  // Counts a sub-step when the goal is the current step's and sub-steps
  // remain; false, changing nothing, otherwise.
  bool IsCurrentSubstepCompleted(sim::Frame& f, ETrainingGoals achieved) const override;
  // Only the kick stick is shown again.
  void EndTraining(sim::Frame& f) const override;
  // Stops the delay clock, sets the scene again, and completes the step once
  // every sub-step is done.
  void OnSubstepDelayAction(sim::Frame& f) const override;

  // The four HideUI events of the current step.
  static void HandleHideUI(sim::Frame& f);
  static sim::FP DegreesToRadians(sim::FP degrees);
};

// The scene of each goal, as its step's first set-up (`first`) or the re-set
// after a sub-step. Each names the signal it gives the ball away with.
namespace tutorial_setups {
void OnPathCompletedStep(sim::Frame& f, bool first);
void OnCharacterStoleBallStep(sim::Frame& f, const TrainingMode& mode, bool first);
void OnCharacterTapPassStep(sim::Frame& f, const TrainingMode& mode, bool first);
void OnCharacterKickStep(sim::Frame& f, bool first);
void OnCharacterPerfectKickStep(sim::Frame& f, bool first);
void OnCharacterKnockbackWithBallStep(sim::Frame& f, const TrainingMode& mode, bool first);
void OnCharacterLobStep(sim::Frame& f, const TrainingMode& mode, bool first);
void OnCharacterDodgeStep(sim::Frame& f, const TrainingMode& mode, bool first);
void OnCharacterJumpStep(sim::Frame& f, bool first);
void OnCharacterStompStep(sim::Frame& f, const TrainingMode& mode, bool first);
void OnEmoteStep(sim::Frame& f, bool first);
// The goal's set-up, or nothing for DialogueOnly, CharacterTackle and
// CharacterTackled.
void SetUpGoal(sim::Frame& f, const TrainingMode& mode, ETrainingGoals goal, bool first);
}  // namespace tutorial_setups

}  // namespace ts

// TrainingSystem: runs the tutorial of the match's TrainingMode. It turns the
// match's signals into tutorial goals, runs the delay between a completed
// sub-step and the scene's re-set, polls the command that ends a dialogue,
// and scripts the training bot and the ball between set-ups so that each
// exercise keeps going. Last in the system list; starts disabled, and the
// match enables it in a tutorial.
#pragma once

#include "platform/sim/system.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"

namespace ts {

class TrainingMode;

class TrainingSystem : public sim::System, public TrainingSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  TrainingSystem() : System("TrainingSystem", false) {}

  // SimError when the match has no Training.
  static Training& GetTraining(sim::Frame& f);
  // The tutorial Training.trainingMode names; SimError when there is none.
  static const TrainingMode& GetTrainingMode(const sim::Frame& f);

  void Update(sim::Frame& f) override;

  // The tutorial is looked up once, here, where the match is set up: settings
  // whose trainingMode names no TrainingMode stop the match (SimError).
  void OnAdded(sim::Frame& f, sim::EntityRef entity, Training& training) override;
  void OnRemoved(sim::Frame& f, sim::EntityRef entity, Training& training) override;

  void OnGameStateChanged(sim::Frame& f, EGameState oldState, EGameState newState) override;
  void OnPlayerLinkedToCharacter(sim::Frame& f, sim::EntityRef character, PlayerRef player) override;
  void ExhaustedDialogue(sim::Frame& f) override;
  void OnWaypointTriggered(sim::Frame& f, sim::EntityRef waypoint, sim::EntityRef entity) override;
  void CharacterGotTackled(sim::Frame& f, sim::EntityRef tackled, bool withBall) override;
  void AwardBadge(sim::Frame& f, sim::EntityRef receiver, EBadges badge) override;
  void OnGoal(sim::Frame& f, sim::EntityRef goal, sim::EntityRef ball, sim::EntityRef scorer) override;
  void DoKick(sim::Frame& f, Kick& kick, sim::EntityRef shooter, sim::EntityRef ball) override;
  void OnBallChangeOwner(sim::Frame& f, sim::EntityRef ball, sim::EntityRef oldOwner, sim::EntityRef newOwner) override;
  void DidStompResponse(sim::Frame& f, sim::EntityRef jumping) override;
  void OnShowEmote(sim::Frame& f, sim::EntityRef entity, int32_t emoteIndex) override;
  // The dodge exercise starts again, without a sub-step, once the bot has
  // taken the ball.
  void OnCharacterStateChanged(sim::Frame& f, sim::EntityRef entity, ECharacterState oldState,
                               ECharacterState newState) override;
  void SubstepCompleted(sim::Frame& f, TrainingStep step) override;
  void StepCompleted(sim::Frame& f, TrainingStep step) override;
};

}  // namespace ts

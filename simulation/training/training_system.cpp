// TrainingSystem: its component callbacks and the signals it turns into
// tutorial goals. The per-tick update is in training_scripting.cpp.
#include "simulation/training/training_system.h"

#include <string>

#include "platform/sim/sim_error.h"
#include "platform/sim/transform.h"
#include "simulation/match/game_system.h"
#include "simulation/state/components.h"
#include "simulation/training/training_mode.h"
#include "simulation/training/training_tutorial.h"
#include "simulation/training/waypoint_system.h"

namespace ts {
namespace {

// Above this (0.95) a kick's charge made a perfect kick.
constexpr sim::FP kPerfectKickCharge = sim::FP::FromRaw(62259);

// The tutorial's state, or null when the frame has no running tutorial.
struct Tutorial {
  Training* training = nullptr;
  const TrainingMode* mode = nullptr;
  // Both parts are required, because a Training can exist while its mode cannot be found: the
  // frame may lack a MatchSetup, or the reference may name no TrainingMode.
  explicit operator bool() const { return training != nullptr && mode != nullptr; }
};

// Looks both parts up afresh for each signal and keeps nothing between calls. A missing part
// leaves its pointer null, so callers test the result before using it and otherwise ignore the
// signal.
Tutorial Running(sim::Frame& f) {
  Tutorial t;
  t.training = f.TryGetSingleton<Training>();
  const MatchSetup* match = GameSystem::GetMatchSetup(f);
  if (t.training != nullptr && match != nullptr) t.mode = match->assets->FindAsset<TrainingMode>(t.training->trainingMode);
  return t;
}

// Handlers may report goals freely: IsCurrentSubstepCompleted refuses one that is not the current
// step's, so its result is dropped here.
void Report(sim::Frame& f, ETrainingGoals goal) {
  if (const Tutorial t = Running(f)) t.mode->IsCurrentSubstepCompleted(f, goal);
}

// The validity test comes before the comparison so that an unset entity cannot match a learner
// that has not been linked yet.
bool IsLearner(sim::Frame& f, sim::EntityRef e) {
  const Training* training = f.TryGetSingleton<Training>();
  return training != nullptr && e.IsValid() && e == training->playerCharacterTraining;
}

}  // namespace

Training& TrainingSystem::GetTraining(sim::Frame& f) { return f.GetSingleton<Training>(); }

const TrainingMode& TrainingSystem::GetTrainingMode(const sim::Frame& f) {
  const Training* training = Reading(f).TryGetSingleton<Training>();
  const MatchSetup* match = GameSystem::GetMatchSetup(f);
  const TrainingMode* mode =
      training != nullptr && match != nullptr ? match->assets->FindAsset<TrainingMode>(training->trainingMode) : nullptr;
  if (mode == nullptr) throw sim::SimError("TrainingSystem: no tutorial is running");
  return *mode;
}

void TrainingSystem::OnAdded(sim::Frame& f, sim::EntityRef, Training& training) {
  // Running cannot be used here, since it looks the mode up through training.trainingMode, which
  // is stored at the end of this method. The reference comes from the match's config instead.
  const MatchSetup* match = GameSystem::GetMatchSetup(f);
  if (match == nullptr) return;  // a frame outside a match's session
  const sim::AssetRef ref = match->config.trainingMode;
  const TrainingMode* mode = match->assets->FindAsset<TrainingMode>(ref);
  if (mode == nullptr)
    throw sim::SimError("TrainingSystem: RuntimeConfig.trainingMode (asset " + std::to_string(ref.id) +
                        ") names no TrainingMode");
  // Fills the step dictionary through the Training singleton, not through the parameter, so the
  // component must already be reachable in the frame when this callback runs.
  mode->SetupStepsDictionnary(f);
  // From here on Running finds the mode by this reference; the signal handlers below depend on it.
  training.trainingMode = ref;
}

void TrainingSystem::OnRemoved(sim::Frame& f, sim::EntityRef, Training& training) {
  // The steps live in a dictionary allocated from the frame, and the component holds just its
  // handle, so they have to be released along with it.
  f.FreeDictionary(training.steps);
  training.trainingMode = sim::AssetRef{};
}

void TrainingSystem::OnGameStateChanged(sim::Frame& f, EGameState, EGameState newState) {
  if (newState != EGameState::MatchStarting) return;
  // SetupStepsDictionnary left the step counter at -1, so the first call starts step 0.
  if (const Tutorial t = Running(f)) t.mode->StartTraining(f);
}

void TrainingSystem::OnPlayerLinkedToCharacter(sim::Frame& f, sim::EntityRef character, PlayerRef) {
  const Tutorial t = Running(f);
  if (!t) return;
  // Stored before the teleport, and needed by IsLearner: until a character is linked, badges,
  // stomps and emotes count for nobody.
  t.training->playerCharacterTraining = character;
  TrainingMode::TeleportEntityToCoordinates(f, character, t.mode->initialPlayerPosition, {}, {});
}

void TrainingSystem::ExhaustedDialogue(sim::Frame& f) { Report(f, ETrainingGoals::DialogueOnly); }

void TrainingSystem::OnWaypointTriggered(sim::Frame& f, sim::EntityRef, sim::EntityRef) {
  Report(f, ETrainingGoals::PathCompleted);
}

// Whoever was tackled counts, not just the learner's character, so the learner can meet this goal
// by tackling another character.
void TrainingSystem::CharacterGotTackled(sim::Frame& f, sim::EntityRef, bool) {
  Report(f, ETrainingGoals::CharacterTackled);
}

void TrainingSystem::AwardBadge(sim::Frame& f, sim::EntityRef receiver, EBadges badge) {
  // Other characters earn badges too; theirs must not advance the learner's tutorial.
  if (!IsLearner(f, receiver)) return;
  switch (badge) {
    case EBadges::Steal: return Report(f, ETrainingGoals::CharacterStoleBall);
    case EBadges::Dodge: return Report(f, ETrainingGoals::CharacterDodge);
    case EBadges::Knockback: return Report(f, ETrainingGoals::CharacterKnockbackWithBall);
    default: return;
  }
}

void TrainingSystem::OnGoal(sim::Frame& f, sim::EntityRef, sim::EntityRef ball, sim::EntityRef) {
  // Both kick goals are offered for one goal scored, and the one that is not current is refused. A
  // charge of exactly 0.95 is not perfect, because the test below is strict.
  Report(f, ETrainingGoals::CharacterKick);
  // Read after the first report: its handlers may have moved the ball on.
  const Ball* b = f.TryGet<Ball>(ball);
  if (b != nullptr && b->KickCharge > kPerfectKickCharge) Report(f, ETrainingGoals::CharacterPerfectKick);
}

void TrainingSystem::DoKick(sim::Frame& f, Kick& kick, sim::EntityRef, sim::EntityRef) {
  const Training* training = f.TryGetSingleton<Training>();
  const Character* learner = training != nullptr ? f.TryGet<Character>(training->playerCharacterTraining) : nullptr;
  // Recognises a lob by comparing the kick's behaviour with the learner's own Lobkick; the shooter
  // is not looked at. Without a linked learner there is nothing to compare with, and the kick is
  // ignored.
  if (learner != nullptr && kick.Behaviour == learner->Lobkick) Report(f, ETrainingGoals::CharacterLob);
}

void TrainingSystem::OnBallChangeOwner(sim::Frame& f, sim::EntityRef, sim::EntityRef, sim::EntityRef newOwner) {
  const Training* training = f.TryGetSingleton<Training>();
  // A ball that is merely let go has no valid new owner. Leaving here also keeps such a reference
  // from matching a bot or learner that is unset.
  if (training == nullptr || !newOwner.IsValid()) return;
  if (newOwner == training->botTraining) {
    Report(f, ETrainingGoals::CharacterTapPass);
  } else if (newOwner == training->playerCharacterTraining) {
    // Catching the ball counts as a jump when the learner is off the ground at that moment; a
    // height of exactly zero, or no vertical transform, does not count.
    const sim::Transform2DVertical* height = f.TryGet<sim::Transform2DVertical>(newOwner);
    if (height != nullptr && height->position > sim::FP{}) Report(f, ETrainingGoals::CharacterJump);
  }
}

void TrainingSystem::DidStompResponse(sim::Frame& f, sim::EntityRef jumping) {
  if (IsLearner(f, jumping)) Report(f, ETrainingGoals::CharacterStomp);
}

void TrainingSystem::OnShowEmote(sim::Frame& f, sim::EntityRef entity, int32_t) {
  if (IsLearner(f, entity)) Report(f, ETrainingGoals::Emote);
}

void TrainingSystem::OnCharacterStateChanged(sim::Frame& f, sim::EntityRef entity, ECharacterState oldState,
                                             ECharacterState newState) {
  const Tutorial t = Running(f);
  if (!t || !entity.IsValid() || entity != t.training->botTraining) return;
  // Goes to the re-set directly, leaving the sub-step count alone. If the learner's last sub-step
  // was already counted and waiting out its delay, this call completes the step at once.
  if (oldState == ECharacterState::TackleBall && newState == ECharacterState::HoldBall &&
      t.training->currentStep.trainingGoal == ETrainingGoals::CharacterDodge)
    t.mode->OnSubstepDelayAction(f);
}

void TrainingSystem::SubstepCompleted(sim::Frame& f, TrainingStep step) {
  const Tutorial t = Running(f);
  if (!t) return;
  // A zero delay re-sets the scene within the report that counted the sub-step. Otherwise the flag
  // lets the clock run, and the re-set follows once the timer is above the delay.
  if (step.substepDelayAction == sim::FP{})
    t.mode->OnSubstepDelayAction(f);
  else
    t.training->shouldRunTimer = true;
}

void TrainingSystem::StepCompleted(sim::Frame& f, TrainingStep step) {
  const Tutorial t = Running(f);
  if (!t) return;
  // The old path must go before the next step starts: StartNextStep may create a new path, which a
  // later ClearPath would remove. The goal is read from the signal's copy, as it belongs to the
  // step just completed.
  if (step.trainingGoal == ETrainingGoals::PathCompleted && f.TryGetSingleton<WaypointManager>() != nullptr)
    WaypointSystem::ClearPath(f);
  t.mode->TryStartNextStep(f);
}

}  // namespace ts

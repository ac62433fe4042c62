/*
 * Checks an authored tutorial when content is loaded, converts its steps to the form the frame
 * holds, and makes, removes and places the entities of an exercise. Validate reads the authored
 * steps, and Loaded builds from them the list that Steps() hands out. In a match the bot helpers
 * share Training.botTraining: creation overwrites it, so an earlier bot has to be destroyed first
 * or nothing would refer to it any more. These helpers change the frame and never the asset.
 */
#include "simulation/training/training_mode.h"

#include <string>

#include "platform/bots/blackboard.h"
#include "platform/bots/state_machine.h"
#include "platform/sim/asset_db.h"
#include "platform/sim/entity_prototype.h"
#include "platform/sim/sim_error.h"
#include "platform/sim/transform.h"
#include "simulation/ball/ball_system.h"
#include "simulation/events/signals.h"
#include "simulation/map/prototype_config.h"
#include "simulation/match/game_system.h"
#include "simulation/state/components.h"
#include "simulation/training/training_system.h"
#include "simulation/training/waypoint_data.h"

namespace ts {
namespace {

// The eighth name of BotNames.
constexpr int32_t kTrainingBotNameIndex = 7;

// Turns a missing match or asset database into a SimError, so callers can use the result without
// checking for null.
const MatchSetup& MatchOf(const sim::Frame& f) {
  const MatchSetup* match = GameSystem::GetMatchSetup(f);
  if (match == nullptr || match->assets == nullptr) throw sim::SimError("TrainingMode: the frame runs no match");
  return *match;
}

}  // namespace

// These strings are the keys used in content files, so renaming one breaks existing tutorials. The
// converted steps are left out because Loaded derives them.
void TrainingMode::VisitFields(sim::FieldVisitor& v) {
  v.Field("trainingSteps", trainingSteps);
  v.Field("disableBallRespawnEffect", disableBallRespawnEffect);
  v.Field("initialPlayerPosition", initialPlayerPosition);
}

void TrainingMode::Validate(sim::AssetValidation& v) const {
  const sim::AssetDB& assets = v.Assets();
  for (size_t i = 0; i < trainingSteps.size(); ++i) {
    const TrainingStep_Prototype& step = trainingSteps[i];
    const ETrainingGoals goal = step.trainingGoal;
    // Gives error paths such as trainingSteps[0].nbSubsteps, which lead an author to the exact
    // step.
    const std::string at = "trainingSteps[" + std::to_string(i) + "].";
    if (step.nbSubsteps < 1) v.Fail(at + "nbSubsteps", "must be 1 or more: the step could never complete");
    if (goal == ETrainingGoals::CharacterTackle)
      v.Fail(at + "trainingGoal", "CharacterTackle is reported by nothing: the step could never complete");
    // An empty reference is allowed here and in the next two checks; one that is set must resolve
    // to an asset of the right type.
    if (!step.waypointData.IsEmpty() && assets.FindAsset<WaypointData>(step.waypointData) == nullptr)
      v.Fail(at + "waypointData", "names no WaypointData");
    if (!step.positionData.IsEmpty() && assets.FindAsset<WaypointData>(step.positionData) == nullptr)
      v.Fail(at + "positionData", "names no WaypointData");
    if (!step.dialogueDataStep.IsEmpty() && assets.FindAsset<DialogueDataStep>(step.dialogueDataStep) == nullptr)
      v.Fail(at + "dialogueDataStep", "names no DialogueDataStep");
    if (goal == ETrainingGoals::PathCompleted) {
      // Looked up again without the empty check, since for this goal a missing path is an error
      // too.
      const WaypointData* path = assets.FindAsset<WaypointData>(step.waypointData);
      if (path == nullptr) {
        v.Fail(at + "waypointData", "a PathCompleted step needs a path");
      } else if (path->waypointsCoordinates.size() != static_cast<size_t>(step.nbSubsteps)) {
        // With 3 waypoints and 2 sub-steps the step would complete before the last waypoint; with
        // fewer waypoints than sub-steps it could never complete.
        v.Fail(at + "waypointData", "holds " + std::to_string(path->waypointsCoordinates.size()) +
                                        " waypoints for " + std::to_string(step.nbSubsteps) +
                                        " sub-steps: each waypoint counts one");
      }
    }
  }
}

void TrainingMode::Loaded(const sim::AssetDB&) {
  // Emptied first, so loading the asset again does not append the steps a second time.
  steps_.clear();
  for (const TrainingStep_Prototype& authored : trainingSteps) steps_.push_back(ToTrainingStep(authored));
}

// Copies field by field from a zeroed record. A field added to both forms must be added here too,
// or it stays zero in the match whatever the author wrote.
TrainingStep ToTrainingStep(const TrainingStep_Prototype& a) {
  TrainingStep s = {};
  s.trainingGoal = a.trainingGoal;
  s.currentSubStep = a.currentSubStep;
  s.nbSubsteps = a.nbSubsteps;
  s.hideEmoteJoystick = a.hideEmoteJoystick;
  s.hideKickJoystick = a.hideKickJoystick;
  s.hideMoveJoystick = a.hideMoveJoystick;
  s.hideTackleButton = a.hideTackleButton;
  s.dialogueDataStep = a.dialogueDataStep;
  s.positionData = a.positionData;
  s.waypointData = a.waypointData;
  s.substepDelayAction = a.substepDelayAction;
  s.charInitPos = a.charInitPos;
  s.trainingGoalText.Set(a.trainingGoalText);
  return s;
}

sim::EntityRef TrainingMode::CreateBotTraining(sim::Frame& f, int32_t team) const {
  const MatchSetup& match = MatchOf(f);
  const auto* prototypes = match.assets->FindAsset<PrototypeConfig>(match.config.prototypeConfig);
  if (prototypes == nullptr) throw sim::SimError("TrainingMode: RuntimeConfig.prototypeConfig names no PrototypeConfig");
  const sim::EntityRef bot = sim::CreateEntity(f, *match.assets, prototypes->characterPrototype);
  // The character prototype may already carry a Controller or a Bot, so each is added only when
  // absent.
  if (!f.Has<Controller>(bot)) f.Add<Controller>(bot);
  Bot* logic = f.TryGet<Bot>(bot);
  if (logic == nullptr) logic = f.Add<Bot>(bot);
  logic->Enabled = true;
  // Overwrites whatever the prototype's Bot held, so the partner is the same whichever prototype
  // is configured.
  logic->PersonalityValues = {};
  logic->NameIndex = kTrainingBotNameIndex;
  // No configuration set: every lookup of the graph gives its default.
  const AIRuntimeConfigData& ai = match.config.aiData;
  bots::Init(*match.assets, f, bot, ai.Circuit, sim::AssetRef{});
  bots::InitBlackboard(f, bot, match.assets->FindAsset<bots::BlackboardInitializer>(ai.BlackboardInitializer));
  signals::AddEntityToTeam(f, bot, team);
  signals::SwitchCharacterState(f, bot, ECharacterState::SeekBall);
  // Stored last: while the team and state signals above are handled, botTraining does not yet name
  // this bot.
  TrainingSystem::GetTraining(f).botTraining = bot;
  return bot;
}

void TrainingMode::DestroyBotTraining(sim::Frame& f) {
  Training& training = TrainingSystem::GetTraining(f);
  const sim::EntityRef bot = training.botTraining;
  // Cleared before the early return, so a reference to a bot that is already gone does not linger,
  // and a second call finds nothing to do.
  training.botTraining = sim::EntityRef::None();
  if (!f.Exists(bot)) return;
  const sim::EntityRef ball = BallSystem::GetBallManager(f).ballEntity;
  // Let go through the signal while the bot still exists and is in its team, so those who listen
  // can still look up the old owner.
  if (const Ball* b = f.TryGet<Ball>(ball); b != nullptr && b->playerHeld == bot)
    signals::OnBallChangeOwner(f, ball, bot, sim::EntityRef::None());
  signals::RemoveEntityFromTeam(f, bot);
  // The ball forgets it as last holder and pass target too.
  signals::OnPlayerEntityDestroyed(f, bot, -1);
  // Comes last because the signals above still pass the bot to their handlers.
  f.Destroy(bot);
}

// Writes transforms only; velocity, state and ball ownership stay as they were.
// ReviveBallAtLearner, for example, therefore sets the ball's state and owner separately after
// placing it.
void TrainingMode::TeleportEntityToCoordinates(sim::Frame& f, sim::EntityRef entity, sim::FPVector2 position,
                                               sim::FP verticalPosition, sim::FP lookRotation) {
  if (sim::Transform2D* t = f.TryGet<sim::Transform2D>(entity)) {
    t->position = position;
    t->rotation = lookRotation;
  }
  if (sim::Transform2DVertical* v = f.TryGet<sim::Transform2DVertical>(entity)) v->position = verticalPosition;
}

}  // namespace ts

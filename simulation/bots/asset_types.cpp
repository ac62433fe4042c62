/*
 * Binds the bot node classes, and AIRankConfig, to the string names by which content refers to
 * them, such as the "$type": "AttackBallAction" in the content examples. Control runs straight
 * through one function that hands each class to the caller's registry as a template argument with
 * its name beside it; nothing is kept here between calls. The long include list exists because the
 * classes are defined across many headers and have to be visible where they are named. The split
 * into actions, decisions and functions is for readers only, since the registering call has the
 * same form for all of them.
 */
#include "simulation/bots/asset_types.h"

#include "simulation/bots/ai_rank_config.h"
#include "simulation/bots/arithmetic_functions.h"
#include "simulation/bots/ball_actions.h"
#include "simulation/bots/ball_decisions.h"
#include "simulation/bots/blackboard_action.h"
#include "simulation/bots/dodge_decision.h"
#include "simulation/bots/effort_actions.h"
#include "simulation/bots/emote_action.h"
#include "simulation/bots/field_decisions.h"
#include "simulation/bots/input_actions.h"
#include "simulation/bots/kick_actions.h"
#include "simulation/bots/match_functions.h"
#include "simulation/bots/movement_actions.h"
#include "simulation/bots/pass_decisions.h"
#include "simulation/bots/positioning_actions.h"
#include "simulation/bots/timer_decisions.h"
#include "simulation/bots/value_decisions.h"

namespace ts::bot_nodes {

// The registry is borrowed by reference and filled in place, so it has to be filled before content
// that names these nodes is loaded from it. A new node class needs its header included above and a
// line here; defining the class alone does not make its name known to the registry.
void RegisterAssetTypes(sim::AssetRegistry& r) {
  // The one entry that belongs to none of the three node groups below.
  r.RegisterAsset<AIRankConfig>("AIRankConfig");

  // Actions.
  r.RegisterAsset<AttackBallAction>("AttackBallAction");
  r.RegisterAsset<UpdateActionPoints>("UpdateActionPoints");
  r.RegisterAsset<PostGoalAction>("PostGoalAction");
  r.RegisterAsset<DefendAction>("DefendAction");
  r.RegisterAsset<DribbleAction>("DribbleAction");
  r.RegisterAsset<SupportAction>("SupportAction");
  r.RegisterAsset<MoveToTarget>("MoveToTarget");
  r.RegisterAsset<KeepDistanceToTeamMates>("KeepDistanceToTeamMates");
  r.RegisterAsset<StartKickAction>("StartKickAction");
  r.RegisterAsset<UpdateKickAction>("UpdateKickAction");
  r.RegisterAsset<EndKickAction>("EndKickAction");
  r.RegisterAsset<RandomizeKickOffsetAngle>("RandomizeKickOffsetAngle");
  r.RegisterAsset<StartPassAction>("StartPassAction");
  r.RegisterAsset<SetInputAction>("SetInputAction");
  r.RegisterAsset<SetInputDirection>("SetInputDirection");
  r.RegisterAsset<EmoteAction>("EmoteAction");
  r.RegisterAsset<SetBlackboardBool>("SetBlackboardBool");

  // Decisions.
  r.RegisterAsset<TimerDecisionConstant>("TimerDecisionConstant");
  // Both timer variants are separate classes under separate names, so content chooses between them
  // by string, not by a field.
  r.RegisterAsset<TimerDecisionPersonality>("TimerDecisionPersonality");
  r.RegisterAsset<LoopingTimerDecision>("LoopingTimerDecision");
  r.RegisterAsset<PositioningToChaseBall>("PositioningToChaseBall");
  r.RegisterAsset<ShouldIStopChasingTheBall>("ShouldIStopChasingTheBall");
  r.RegisterAsset<ShouldIDefendTheGoal>("ShouldIDefendTheGoal");
  r.RegisterAsset<ShouldIPushForward>("ShouldIPushForward");
  r.RegisterAsset<DoesTeamHaveBall>("DoesTeamHaveBall");
  r.RegisterAsset<WasLastTeamHoldingBall>("WasLastTeamHoldingBall");
  r.RegisterAsset<IsBallState>("IsBallState");
  r.RegisterAsset<ComparisonFP>("ComparisonFP");
  r.RegisterAsset<CheckDistanceToBall>("CheckDistanceToBall");
  r.RegisterAsset<AmIClosestToTheBall>("AmIClosestToTheBall");
  r.RegisterAsset<IsTheBallBehindOurTeam>("IsTheBallBehindOurTeam");
  r.RegisterAsset<ShouldIDodge>("ShouldIDodge");
  r.RegisterAsset<IsBallInTheAir>("IsBallInTheAir");
  r.RegisterAsset<DoIHaveTheBall>("DoIHaveTheBall");
  r.RegisterAsset<CheckValidPassTarget>("CheckValidPassTarget");
  r.RegisterAsset<DoIHaveATarget>("DoIHaveATarget");
  r.RegisterAsset<DoIHaveAPlayerTarget>("DoIHaveAPlayerTarget");
  r.RegisterAsset<DoIHaveAFreeTarget>("DoIHaveAFreeTarget");
  // The string repeats the class name letter for letter, as in the other entries. The two are not
  // linked by the compiler: renaming the class leaves the string alone, and changing the string
  // cuts off content that uses the old one.
  r.RegisterAsset<CheckBallTacticalPosistion>("CheckBallTacticalPosistion");
  r.RegisterAsset<CheckBallTacticalPositionFromPersonality>("CheckBallTacticalPositionFromPersonality");
  r.RegisterAsset<CheckBlackboardFP>("CheckBlackboardFP");
  r.RegisterAsset<CheckBlackboardBool>("CheckBlackboardBool");
  r.RegisterAsset<RandomDecision>("RandomDecision");
  // Differs from the entry before it only by the FP suffix. Swapped strings would still compile
  // and would give content the other class, so keep class and string paired when editing.
  r.RegisterAsset<RandomDecisionFP>("RandomDecisionFP");

  // Functions: match quantities.
  r.RegisterAsset<RangeFromPersonality>("RangeFromPersonality");
  r.RegisterAsset<GetBallEntity>("GetBallEntity");
  r.RegisterAsset<GetBallTimer>("GetBallTimer");
  r.RegisterAsset<GetDistanceToBall>("GetDistanceToBall");
  r.RegisterAsset<GetDistanceToTarget>("GetDistanceToTarget");
  r.RegisterAsset<GetDistance>("GetDistance");
  r.RegisterAsset<GetEntityPosition>("GetEntityPosition");
  r.RegisterAsset<GetForwardPosition>("GetForwardPosition");
  r.RegisterAsset<QueryTeamEntityPosition>("QueryTeamEntityPosition");

  // Functions: arithmetic and chance.
  r.RegisterAsset<AddFP>("AddFP");
  r.RegisterAsset<SubtractFP>("SubtractFP");
  r.RegisterAsset<MultiplyFP>("MultiplyFP");
  r.RegisterAsset<DivideFP>("DivideFP");
  r.RegisterAsset<MinFP>("MinFP");
  r.RegisterAsset<MaxFP>("MaxFP");
  r.RegisterAsset<LerpFP>("LerpFP");
  // The scalar and vector forms of an operation are distinct types, so each one needs its own
  // entry.
  r.RegisterAsset<AddVector2>("AddVector2");
  r.RegisterAsset<SubtractVector2>("SubtractVector2");
  r.RegisterAsset<MultiplyVector2>("MultiplyVector2");
  r.RegisterAsset<DivideVector2>("DivideVector2");
  r.RegisterAsset<NormalizeVector2>("NormalizeVector2");
  r.RegisterAsset<ClampMagnitudeVector2>("ClampMagnitudeVector2");
  r.RegisterAsset<LerpVector2>("LerpVector2");
  r.RegisterAsset<GetRandomRangeFP>("GetRandomRangeFP");
  r.RegisterAsset<GetRandomRange>("GetRandomRange");
}

}  // namespace ts::bot_nodes

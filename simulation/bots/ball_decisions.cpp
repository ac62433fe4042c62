/*
 * Answers the yes or no questions about the ball that steer a bot's logic. Each Decide reads the
 * current frame and context and stores nothing in the node, whose fields are only authored
 * settings. Questions shared with other code go through BotFunctions, while the two chase
 * decisions combine those answers with the ball's Timer and the bot's personality values.
 */
#include "simulation/bots/ball_decisions.h"

#include "platform/sim/transform.h"
#include "simulation/bots/bot_functions.h"
#include "simulation/map/enum_names.h"
#include "simulation/match/turfstorm_helper.h"

namespace ts::bot_nodes {
namespace {

// A 0.25 s wait in the bot's own goal area, before it leaves to chase.
constexpr sim::FP kGoalAreaWait = sim::FP::FromRaw(16384);

// Yields an empty reference when there is no character, so the two target decisions can pass the
// result straight to the frame.
sim::EntityRef TargetOf(const AIContext& c) { return c.Character != nullptr ? c.Character->Target : sim::EntityRef{}; }

// Nobody holds the ball, or someone outside the bot's side does.
bool BallIsFree(const sim::Frame& f, sim::EntityRef bot, const AIContext& c) {
  return !BotFunctions::DoesTeamHaveBall(f, bot, c, ETeamComparison::Friendly);
}

// A missing ball reads as 0, meaning not idle at all, so it cannot trigger the idle shortcut of
// PositioningToChaseBall while BallIdleTime is 0 or more.
sim::FP BallTimer(const sim::Frame& f, const AIContext& c) {
  const Ball* ball = BallOf(f, c);
  return ball != nullptr ? ball->Timer : sim::FP{};
}

}  // namespace

void DoesTeamHaveBall::VisitFields(sim::FieldVisitor& v) { v.Field("Team", Team); }

bool DoesTeamHaveBall::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  return BotFunctions::DoesTeamHaveBall(f, e, c, Team);
}

void WasLastTeamHoldingBall::VisitFields(sim::FieldVisitor& v) { v.Field("Team", Team); }

bool WasLastTeamHoldingBall::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  if (Team != ETeamComparison::Friendly && Team != ETeamComparison::Enemy) return false;
  const Ball* ball = BallOf(f, c);
  return ball != nullptr && BotFunctions::IsHolder(f, e, ball->lastPlayerHeld, Team);
}

void IsBallState::VisitFields(sim::FieldVisitor& v) { v.Field("State", State); }

bool IsBallState::Decide(sim::Frame& f, sim::EntityRef, AIContext& c) const {
  const Ball* ball = BallOf(f, c);
  return ball != nullptr && ball->CurrentState == State;
}

bool IsBallInTheAir::Decide(sim::Frame& f, sim::EntityRef, AIContext& c) const {
  // Without a vertical component the ball counts as grounded, the same reading AttackBallAction
  // uses.
  const auto* vertical = f.TryGet<sim::Transform2DVertical>(c.BallEntity);
  return vertical != nullptr && vertical->position > sim::fp::Zero;
}

bool DoIHaveTheBall::Decide(sim::Frame& f, sim::EntityRef, AIContext& c) const {
  // Asks the character's own link, not Ball.playerHeld.
  return c.Character != nullptr && f.Exists(c.Character->Ball);
}

bool DoIHaveATarget::Decide(sim::Frame& f, sim::EntityRef, AIContext& c) const { return f.Exists(TargetOf(c)); }

bool DoIHaveAPlayerTarget::Decide(sim::Frame& f, sim::EntityRef, AIContext& c) const {
  return f.Has<PlayerLink>(TargetOf(c));
}

bool AmIClosestToTheBall::Decide(sim::Frame&, sim::EntityRef, AIContext& c) const {
  return BotFunctions::AmIClosestToTheBall(c);
}

bool IsTheBallBehindOurTeam::Decide(sim::Frame&, sim::EntityRef, AIContext& c) const {
  return BotFunctions::IsTheBallBehindOurTeam(c);
}

void PositioningToChaseBall::VisitFields(sim::FieldVisitor& v) { v.Field("BallIdleTime", BallIdleTime); }

bool PositioningToChaseBall::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  if (!BallIsFree(f, e, c)) return false;
  // Comes before the closest test on purpose of the rule: a ball idle for longer than BallIdleTime
  // draws any bot whose side lacks it, near or far. At exactly 8 with the default, the normal test
  // below still applies.
  if (BallTimer(f, c) > BallIdleTime) return true;
  const bool inGoalArea = c.Character != nullptr && c.Character->InGoalArea;
  const sim::FP wait = inGoalArea ? kGoalAreaWait : Personality(c, EPersonalityID::Inertia);
  return BotFunctions::AmIClosestToTheBall(c) && c.StateTime() >= wait;
}

void ShouldIStopChasingTheBall::VisitFields(sim::FieldVisitor& v) { v.Field("BallIdleTime", BallIdleTime); }

bool ShouldIStopChasingTheBall::Decide(sim::Frame& f, sim::EntityRef, AIContext& c) const {
  // Drawn up front, not inside the && chain, so every evaluation uses one draw whatever the other
  // tests say. A Protective value of 0.3 lets about 30% of evaluations pass this part; 0 lets none
  // pass, and 1 lets all pass.
  const sim::FP r = f.Random().NextFP();
  return !BotFunctions::AmIClosestToTheBall(c) && r < Personality(c, EPersonalityID::Protective) &&
         BallTimer(f, c) < BallIdleTime;
}

}  // namespace ts::bot_nodes

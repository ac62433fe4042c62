/*
 * Answers field questions by turning the ball's x into a tactical position and comparing it with a
 * reference: a lerp over one of the bot's personality values, or a resolved parameter. The defend
 * and push decisions share one reference and add a test of who holds the ball. The distance check
 * compares a length instead.
 */
#include "simulation/bots/field_decisions.h"

#include "simulation/bots/bot_functions.h"
#include "simulation/map/enum_names.h"

namespace ts::bot_nodes {
namespace {

sim::FP BallTactical(const AIContext& c) { return TacticalPosition(c, c.PositionBall.x); }

}  // namespace

void ProtectivePositionDecision::VisitFields(sim::FieldVisitor& v) {
  v.Field("ProtectivePosMin", ProtectivePosMin);
  v.Field("ProtectivePosMax", ProtectivePosMax);
}

sim::FP ProtectivePositionDecision::ProtectivePosition(const AIContext& c) const {
  return sim::fp::Lerp(ProtectivePosMin, ProtectivePosMax, Personality(c, EPersonalityID::Protective));
}

bool ShouldIDefendTheGoal::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  // Comes before the holder test, so the bot defends even when a mate holds a ball that lies
  // behind the team.
  if (BotFunctions::IsTheBallBehindOurTeam(c)) return true;
  return ProtectivePosition(c) >= BallTactical(c) &&
         BotFunctions::DoesTeamHaveBall(f, e, c, ETeamComparison::Enemy);
}

bool ShouldIPushForward::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  // Strict here and >= in ShouldIDefendTheGoal, so a ball exactly at p belongs to defending. With
  // no holder neither comparison is enough.
  return ProtectivePosition(c) < BallTactical(c) &&
         BotFunctions::DoesTeamHaveBall(f, e, c, ETeamComparison::Friendly);
}

void CheckBallTacticalPosistion::VisitFields(sim::FieldVisitor& v) {
  v.Field("Comparison", Comparison);
  v.Field("Value", Value);
}

bool CheckBallTacticalPosistion::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  return BotFunctions::CheckBallTacticalPosition(c, Value.Resolve(f, e, c), Comparison);
}

void CheckBallTacticalPositionFromPersonality::VisitFields(sim::FieldVisitor& v) {
  v.Field("Comparison", Comparison);
  v.Field("PersonalityID", PersonalityID);
  v.Field("MinPersonalityValue", MinPersonalityValue);
  v.Field("MaxPersonalityValue", MaxPersonalityValue);
}

bool CheckBallTacticalPositionFromPersonality::Decide(sim::Frame&, sim::EntityRef, AIContext& c) const {
  // Bounds -1 and 1 with a personality value of 0.75 give 0.5.
  const sim::FP reference = sim::fp::Lerp(MinPersonalityValue, MaxPersonalityValue, Personality(c, PersonalityID));
  return BotFunctions::CheckBallTacticalPosition(c, reference, Comparison);
}

void CheckDistanceToBall::VisitFields(sim::FieldVisitor& v) {
  v.Field("TeamMate", TeamMate);
  // This key starts with a small letter, unlike Comparison in the nodes above; authored graphs
  // have to match it.
  v.Field("comparison", comparison);
  v.Field("ComparisonDistance", ComparisonDistance);
}

bool CheckDistanceToBall::Decide(sim::Frame&, sim::EntityRef, AIContext& c) const {
  return Compare(BotFunctions::GetDistanceToBall(c, TeamMate), comparison, ComparisonDistance);
}

}  // namespace ts::bot_nodes

#include "simulation/bots/field_decisions.h"

#include "simulation/bots/bot_functions.h"
#include "simulation/enum_names.h"

namespace ts::bot_nodes {
namespace {

// Where between its two bounds the bot's Protective value puts it.
sim::FP ProtectivePosition(const AIContext& c, sim::FP min, sim::FP max) {
  return sim::fp::Lerp(min, max, Personality(c, EPersonalityID::Protective));
}

sim::FP BallTactical(const AIContext& c) { return TacticalPosition(c, c.PositionBall.x); }

}  // namespace

void ShouldIDefendTheGoal::VisitFields(sim::FieldVisitor& v) {
  v.Field("ProtectivePosMin", ProtectivePosMin);
  v.Field("ProtectivePosMax", ProtectivePosMax);
}

bool ShouldIDefendTheGoal::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  if (BotFunctions::IsTheBallBehindOurTeam(c)) return true;
  return ProtectivePosition(c, ProtectivePosMin, ProtectivePosMax) >= BallTactical(c) &&
         BotFunctions::DoesTeamHaveBall(f, e, c, ETeamComparison::Enemy);
}

void ShouldIPushForward::VisitFields(sim::FieldVisitor& v) {
  v.Field("ProtectivePosMin", ProtectivePosMin);
  v.Field("ProtectivePosMax", ProtectivePosMax);
}

bool ShouldIPushForward::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  return ProtectivePosition(c, ProtectivePosMin, ProtectivePosMax) < BallTactical(c) &&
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
  const sim::FP reference = sim::fp::Lerp(MinPersonalityValue, MaxPersonalityValue, Personality(c, PersonalityID));
  return BotFunctions::CheckBallTacticalPosition(c, reference, Comparison);
}

void CheckDistanceToBall::VisitFields(sim::FieldVisitor& v) {
  v.Field("TeamMate", TeamMate);
  v.Field("comparison", comparison);
  v.Field("ComparisonDistance", ComparisonDistance);
}

bool CheckDistanceToBall::Decide(sim::Frame&, sim::EntityRef, AIContext& c) const {
  return Compare(BotFunctions::GetDistanceToBall(c, TeamMate), comparison, ComparisonDistance);
}

}  // namespace ts::bot_nodes

// Decisions on where the ball lies along the attack of the bot's side (its
// tactical position, selectors.h) and how far it is.
//   {"$type": "ShouldIDefendTheGoal", "ProtectivePosMin": -0.5, "ProtectivePosMax": 0.2}
//   {"$type": "CheckBallTacticalPosistion", "Comparison": "LessThan", "Value": {"value": -0.3}}
//   {"$type": "CheckDistanceToBall", "TeamMate": "A", "comparison": "LessThan", "ComparisonDistance": 5}
#pragma once

#include "simulation/bots/node_params.h"
#include "simulation/bots/selectors.h"

namespace ts::bot_nodes {

// The two field-position decisions: p = lerp(ProtectivePosMin,
// ProtectivePosMax, the bot's Protective) is where the bot switches between
// defending and pushing forward.
class ProtectivePositionDecision : public GameDecision {
 public:
  sim::FP ProtectivePosMin = sim::fp::Zero;
  sim::FP ProtectivePosMax = sim::fp::Zero;

  void VisitFields(sim::FieldVisitor& v) override;

 protected:
  sim::FP ProtectivePosition(const AIContext& c) const;
};

// True when the ball is behind the bot's side, or when an enemy holds it at a
// tactical position of p or less.
class ShouldIDefendTheGoal : public ProtectivePositionDecision {
 public:
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// True when the bot's side (the bot included) holds the ball beyond p.
class ShouldIPushForward : public ProtectivePositionDecision {
 public:
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// The ball's tactical position compared with Value (which the graph must set).
// The name keeps the spelling that authored graphs use.
class CheckBallTacticalPosistion : public GameDecision {
 public:
  EValueComparison Comparison = EValueComparison::MoreThan;
  RequiredParam<sim::FP> Value;

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// The ball's tactical position compared with lerp(MinPersonalityValue,
// MaxPersonalityValue, the bot's value of slot PersonalityID).
class CheckBallTacticalPositionFromPersonality : public GameDecision {
 public:
  EValueComparison Comparison = EValueComparison::MoreThan;
  EPersonalityID PersonalityID = EPersonalityID::Accuracy;
  sim::FP MinPersonalityValue = sim::fp::Zero;
  sim::FP MaxPersonalityValue = sim::fp::Zero;

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// The distance to the ball of the bot or a mate (BotFunctions::GetDistanceToBall)
// compared with ComparisonDistance.
class CheckDistanceToBall : public GameDecision {
 public:
  ETeamMate TeamMate = ETeamMate::Self;
  EValueComparison comparison = EValueComparison::UnequalTo;
  sim::FP ComparisonDistance = sim::fp::Zero;

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

}  // namespace ts::bot_nodes

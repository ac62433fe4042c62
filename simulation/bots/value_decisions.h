// Decisions on resolved values, blackboard entries and chance.
//   {"$type": "ComparisonFP", "Value0": {"source": "Function", "function": "bots/fn/ball_timer"},
//    "Value1": {"value": 2}, "Comparison": "MoreThan"}
//   {"$type": "CheckBlackboardBool", "Key": "HasPassed", "DesiredValue": {"value": true}}
//   {"$type": "RandomDecision", "Chance": {"value": 30}}
// The random decisions draw from the frame's generator on every evaluation.
#pragma once

#include <string>

#include "platform/bots/key.h"
#include "simulation/bots/node_params.h"
#include "simulation/bots/selectors.h"

namespace ts::bot_nodes {

// Value0 compared with Value1; the graph must set both.
class ComparisonFP : public GameDecision {
 public:
  RequiredParam<sim::FP> Value0;
  RequiredParam<sim::FP> Value1;
  EValueComparison Comparison = EValueComparison::UnequalTo;

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// The blackboard's number under Key (0 when missing or of another type)
// compared with DesiredValue.
class CheckBlackboardFP : public GameDecision {
 public:
  std::string Key;
  EValueComparison Comparison = EValueComparison::MoreThan;
  bots::AIParam<sim::FP> DesiredValue = bots::AIParam<sim::FP>::Constant(sim::fp::Zero);

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;

 private:
  bots::AIKey key_;
};

// The blackboard's boolean under Key (false when missing or of another type)
// equals DesiredValue, which the graph must set.
class CheckBlackboardBool : public GameDecision {
 public:
  std::string Key;
  RequiredParam<bool> DesiredValue;

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;

 private:
  bots::AIKey key_;
};

// Draws a roll in [0, 100), then is true when roll <= Chance: 50 gives 51
// chances in 100, 99 or more always, a negative Chance never.
class RandomDecision : public GameDecision {
 public:
  bots::AIParam<int32_t> Chance = bots::AIParam<int32_t>::Constant(50);

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// Draws a number in [0, 100), then is true when it is below Chance: the
// default 100 is always true.
class RandomDecisionFP : public GameDecision {
 public:
  bots::AIParam<sim::FP> Chance = bots::AIParam<sim::FP>::Constant(sim::FP::FromInt(100));

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

}  // namespace ts::bot_nodes

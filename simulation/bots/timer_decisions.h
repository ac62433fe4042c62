// Decisions on the time the bot has spent in its current state (the state
// time of the level the decision's state is on).
//   {"$type": "TimerDecisionConstant", "TimeToTrueState": 2}
//   {"$type": "TimerDecisionPersonality", "Personality": "Inertia", "MinValue": 1, "MaxValue": 3}
//   {"$type": "LoopingTimerDecision", "TimeToTrueState": {"value": 3}}
#pragma once

#include "simulation/bots/node_params.h"

namespace ts::bot_nodes {

// True once the state time reaches TimeToTrueState.
class TimerDecisionConstant : public GameDecision {
 public:
  sim::FP TimeToTrueState = sim::FP::FromInt(3);

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// True once the state time reaches lerp(MinValue, MaxValue, the bot's value
// of slot Personality).
class TimerDecisionPersonality : public GameDecision {
 public:
  EPersonalityID Personality = EPersonalityID::Accuracy;
  sim::FP MinValue = sim::fp::Zero;
  sim::FP MaxValue = sim::fp::One;

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

// True during every tick of the whole seconds of the state that are
// multiples of the whole seconds of TimeToTrueState (3: seconds 3, 6, 9 ...,
// never second 0); always true when that whole part is 0 or less.
class LoopingTimerDecision : public GameDecision {
 public:
  bots::AIParam<sim::FP> TimeToTrueState = bots::AIParam<sim::FP>::Constant(sim::FP::FromInt(3));

  void VisitFields(sim::FieldVisitor& v) override;
  bool Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const override;
};

}  // namespace ts::bot_nodes

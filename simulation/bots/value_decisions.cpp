/*
 * Resolves each node's parameters at the moment of the decision and tests them against each other,
 * a blackboard entry or a random roll. VisitFields must run before Decide on the blackboard nodes,
 * because it derives the key they look up.
 */
#include "simulation/bots/value_decisions.h"

namespace ts::bot_nodes {

void ComparisonFP::VisitFields(sim::FieldVisitor& v) {
  v.Field("Value0", Value0);
  v.Field("Value1", Value1);
  v.Field("Comparison", Comparison);
}

bool ComparisonFP::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  // Resolved into a local first, because C++ leaves the evaluation order of call arguments open
  // and the order must not vary.
  const sim::FP value0 = Value0.Resolve(f, e, c);
  return Compare(value0, Comparison, Value1.Resolve(f, e, c));
}

void CheckBlackboardFP::VisitFields(sim::FieldVisitor& v) {
  v.Field("Key", Key, {.nonEmpty = true});
  // Decide reads only key_, so a Key changed without another visit has no effect.
  key_ = bots::AIKey::FromName(Key);
  v.Field("Comparison", Comparison);
  v.Field("DesiredValue", DesiredValue);
}

bool CheckBlackboardFP::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  return Compare(c.blackboard.Get<sim::FP>(key_), Comparison, DesiredValue.Resolve(f, e, c));
}

void CheckBlackboardBool::VisitFields(sim::FieldVisitor& v) {
  v.Field("Key", Key, {.nonEmpty = true});
  key_ = bots::AIKey::FromName(Key);
  v.Field("DesiredValue", DesiredValue);
}

bool CheckBlackboardBool::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  return c.blackboard.Get<bool>(key_) == DesiredValue.Resolve(f, e, c);
}

void RandomDecision::VisitFields(sim::FieldVisitor& v) { v.Field("Chance", Chance); }

bool RandomDecision::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  // Drawn before Chance is resolved, which fixes the order should resolving draw too.
  const int32_t roll = f.Random().Next(0, 100);
  return roll <= Chance.Resolve(f, e, c);
}

void RandomDecisionFP::VisitFields(sim::FieldVisitor& v) { v.Field("Chance", Chance); }

bool RandomDecisionFP::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  const sim::FP roll = f.Random().Next(sim::fp::Zero, sim::FP::FromInt(100));
  // The strict comparison makes a Chance of 0 never true.
  return roll < Chance.Resolve(f, e, c);
}

}  // namespace ts::bot_nodes

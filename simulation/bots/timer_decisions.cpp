/*
 * Decides from the state time in the AIContext alone, against a fixed time, one scaled by
 * personality, or a repeating period; the nodes store no timer of their own.
 */
#include "simulation/bots/timer_decisions.h"

#include "simulation/map/enum_names.h"

namespace ts::bot_nodes {

void TimerDecisionConstant::VisitFields(sim::FieldVisitor& v) { v.Field("TimeToTrueState", TimeToTrueState); }

bool TimerDecisionConstant::Decide(sim::Frame&, sim::EntityRef, AIContext& c) const {
  return c.StateTime() >= TimeToTrueState;
}

void TimerDecisionPersonality::VisitFields(sim::FieldVisitor& v) {
  v.Field("Personality", Personality);
  v.Field("MinValue", MinValue);
  v.Field("MaxValue", MaxValue);
}

bool TimerDecisionPersonality::Decide(sim::Frame&, sim::EntityRef, AIContext& c) const {
  // The qualifier is needed because the member Personality hides the function of that name.
  return c.StateTime() >= sim::fp::Lerp(MinValue, MaxValue, bot_nodes::Personality(c, Personality));
}

void LoopingTimerDecision::VisitFields(sim::FieldVisitor& v) { v.Field("TimeToTrueState", TimeToTrueState); }

bool LoopingTimerDecision::Decide(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  // Whole parts, truncated toward zero: -0.5 counts as 0.
  const int64_t period = TimeToTrueState.Resolve(f, e, c).raw / sim::FP::kOneRaw;
  // Returning here also keeps zero out of the modulo below.
  if (period <= 0) return true;
  const int64_t second = c.StateTime().raw / sim::FP::kOneRaw;
  // With period 3, a state time of 6.5 gives second 6 and true; 7.0 gives false.
  return second != 0 && second % period == 0;
}

}  // namespace ts::bot_nodes

/*
 * Resolves the parameters of two vector nodes, then leaves the arithmetic to the fixed-point
 * vector helpers.
 */
#include "simulation/bots/arithmetic_functions.h"

namespace ts::bot_nodes {

void NormalizeVector2::VisitFields(sim::FieldVisitor& v) { v.Field("Value", Value); }

sim::FPVector2 NormalizeVector2::Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  return sim::Normalized(Value.Resolve(f, e, c));
}

void ClampMagnitudeVector2::VisitFields(sim::FieldVisitor& v) {
  v.Field("Value", Value);
  v.Field("Magnitude", Magnitude);
}

sim::FPVector2 ClampMagnitudeVector2::Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  // Resolved in its own statement because C++ does not fix the order of call arguments, and
  // parameters that draw random numbers need one order everywhere.
  const sim::FPVector2 value = Value.Resolve(f, e, c);
  return sim::ClampMagnitude(value, Magnitude.Resolve(f, e, c));
}

}  // namespace ts::bot_nodes

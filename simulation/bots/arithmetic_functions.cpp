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
  const sim::FPVector2 value = Value.Resolve(f, e, c);
  return sim::ClampMagnitude(value, Magnitude.Resolve(f, e, c));
}

void GetRandomRangeFP::VisitFields(sim::FieldVisitor& v) {
  v.Field("min", min);
  v.Field("max", max);
}

sim::FP GetRandomRangeFP::Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  const sim::FP lo = min.Resolve(f, e, c);
  const sim::FP hi = max.Resolve(f, e, c);
  return f.Random().NextInclusive(lo, hi);
}

void GetRandomRange::VisitFields(sim::FieldVisitor& v) {
  v.Field("min", min);
  v.Field("max", max);
}

int32_t GetRandomRange::Execute(sim::Frame& f, sim::EntityRef e, AIContext& c) const {
  const int32_t lo = min.Resolve(f, e, c);
  const int32_t hi = max.Resolve(f, e, c);
  return f.Random().NextInclusive(lo, hi);
}

}  // namespace ts::bot_nodes

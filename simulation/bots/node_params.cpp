/*
 * Backs the node bases with the check for unset required parameters and with context readers that
 * give zero when data is missing. RequiredParam and ValidateRequiredParams work as a pair: the
 * content reader's visit marks a parameter as set, and a later UnsetParams walk collects the names
 * of those never marked.
 */
#include "simulation/bots/node_params.h"

#include "platform/content/field_reader.h"
#include "platform/sim/transform.h"
#include "simulation/match/bot_config.h"

namespace ts::bot_nodes {

bool detail::IsContentReader(const sim::FieldVisitor& v) {
  // Other visitors must give false, or merely walking a node would mark its parameters as set.
  return dynamic_cast<const content::JsonFieldReader*>(&v) != nullptr;
}

void ValidateRequiredParams(const sim::Asset& node, sim::AssetValidation& check) {
  UnsetParams unset;
  // The walk only reads; VisitFields is not const because loading fills fields through it.
  const_cast<sim::Asset&>(node).VisitFields(unset);
  for (const std::string& name : unset.Names())
    check.Fail(name, "is unset; this parameter has no default: give it a value, a key or a function");
}

sim::FPVector2 PositionOf(const sim::Frame& f, sim::EntityRef e) {
  const auto* t = f.TryGet<sim::Transform2D>(e);
  return t != nullptr ? t->position : sim::FPVector2{};
}

sim::FPVector2 BallVelocity(const sim::Frame& f, const AIContext& c) {
  const auto* v = f.TryGet<Velocity>(c.BallEntity);
  return v != nullptr ? v->horizontalVelocity() : sim::FPVector2{};
}

sim::FP Personality(const AIContext& c, EPersonalityID slot) {
  return c.Bot != nullptr ? GetPersonalityValue(*c.Bot, slot) : sim::FP{};
}

}  // namespace ts::bot_nodes

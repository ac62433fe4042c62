/*
 * Gives each record prototype its VisitFields and Materialize by handing the prototype to shared
 * templates that walk the record's field list, so the bodies differ only in the record type and
 * the rules passed along. VisitFields is not const, as a visitor may write to the prototype;
 * Materialize is const and writes to the record and the frame. Three records also report their map
 * entity ids, and Modifier alone adds a Validate step.
 */
#include "simulation/map/record_prototypes.h"

#include "simulation/map/prototype_fields.h"

namespace ts {

void InputData_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<InputData>(*this, v); }

// The template deduces the record type from r. VisitFields has no record argument to deduce it
// from, so it must name InputData explicitly.
void InputData_Prototype::Materialize(sim::Frame& f, InputData& r, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, r, ctx);
}

// EncodedKickDirection is a uint8_t and could hold 255, so the rule sets the tighter limit: 180 is
// within it, 181 is not.
void Input_Prototype::VisitFields(sim::FieldVisitor& v) {
  VisitListedFields<Input>(*this, v, RuleFor(&Input_Prototype::EncodedKickDirection, sim::IntRule{.max = 180}));
}

void Input_Prototype::Materialize(sim::Frame& f, Input& r, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, r, ctx);
}

// The upper bound matches the three slots that entities has by default; change both together. The
// rule bounds the number alone and does not compare it with the ids that are set.
void TeamData_Prototype::VisitFields(sim::FieldVisitor& v) {
  VisitListedFields<TeamData>(*this, v, RuleFor(&TeamData_Prototype::entityCount, sim::IntRule{.min = 0, .max = 3}));
}

void TeamData_Prototype::Materialize(sim::Frame& f, TeamData& r, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, r, ctx);
}

void TeamData_Prototype::ForEachMapEntityId(const std::string& at, const MapEntityLinks::Visit& visit) const {
  VisitListedMapEntityIds<TeamData>(*this, at, visit);
}

void TrainingStep_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<TrainingStep>(*this, v); }

void TrainingStep_Prototype::Materialize(sim::Frame& f, TrainingStep& r, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, r, ctx);
}

void TargetMovement_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<TargetMovement>(*this, v); }

void TargetMovement_Prototype::Materialize(sim::Frame& f, TargetMovement& r, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, r, ctx);
}

// One id is involved here, TargetEntity, which stays 0 unless content sets it.
void TargetMovement_Prototype::ForEachMapEntityId(const std::string& at, const MapEntityLinks::Visit& visit) const {
  VisitListedMapEntityIds<TargetMovement>(*this, at, visit);
}

void AbilityData_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<AbilityData>(*this, v); }

void AbilityData_Prototype::Materialize(sim::Frame& f, AbilityData& r, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, r, ctx);
}

void AbilityData_Prototype::ForEachMapEntityId(const std::string& at, const MapEntityLinks::Visit& visit) const {
  VisitListedMapEntityIds<AbilityData>(*this, at, visit);
}

void Ability_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<Ability>(*this, v); }

void Ability_Prototype::Materialize(sim::Frame& f, Ability& r, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, r, ctx);
}

void MatchEventData_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<MatchEventData>(*this, v); }

void MatchEventData_Prototype::Materialize(sim::Frame& f, MatchEventData& r, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, r, ctx);
}

void MatchEvent_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<MatchEvent>(*this, v); }

void MatchEvent_Prototype::Materialize(sim::Frame& f, MatchEvent& r, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, r, ctx);
}

void ModifierSource_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<ModifierSource>(*this, v); }

void ModifierSource_Prototype::Materialize(sim::Frame& f, ModifierSource& r, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, r, ctx);
}

void Modifier_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<Modifier>(*this, v); }

// sourcesRef is a plain vector, so two entries can carry the same key, which a dictionary cannot
// hold. The field name is appended to at, so the check is given the path of the list itself.
void Modifier_Prototype::Validate(sim::AssetValidation& v, const std::string& at) const {
  CheckUniqueKeys(v, at + ".sourcesRef", sourcesRef);
}

void Modifier_Prototype::Materialize(sim::Frame& f, Modifier& r, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, r, ctx);
}

}  // namespace ts

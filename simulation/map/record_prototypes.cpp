#include "simulation/map/record_prototypes.h"

namespace ts {

void InputData_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("MoveDirection", MoveDirection);
  v.Field("KickDirection", KickDirection);
  v.Field("Dash", Dash);
  v.Field("Kick", Kick);
  v.Field("Tackle", Tackle);
}

void InputData_Prototype::Materialize(sim::Frame&, InputData& r, sim::MaterializeContext&) const {
  r.MoveDirection = MoveDirection;
  r.KickDirection = KickDirection;
  r.Dash = Dash.Materialize();
  r.Kick = Kick.Materialize();
  r.Tackle = Tackle.Materialize();
}

void Input_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("EncodedMoveDirection", EncodedMoveDirection);
  v.Field("EncodedMoveStrength", EncodedMoveStrength);
  v.Field("EncodedKickDirection", EncodedKickDirection, {.max = 180});
  v.Field("Dash", Dash);
  v.Field("Kick", Kick);
}

void Input_Prototype::Materialize(sim::Frame&, Input& r, sim::MaterializeContext&) const {
  r.EncodedMoveDirection = EncodedMoveDirection;
  r.EncodedMoveStrength = EncodedMoveStrength;
  r.EncodedKickDirection = EncodedKickDirection;
  r.Dash = Dash.Materialize();
  r.Kick = Kick.Materialize();
}

void TeamData_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("teamName", teamName, {.maxBytes = TeamName::Capacity()});
  v.Field("entityCount", entityCount, {.min = 0, .max = 3});
  v.Field("entities", entities, FixedLength(3), kMapEntityIdRule);
}

void TeamData_Prototype::Materialize(sim::Frame&, TeamData& r, sim::MaterializeContext& ctx) const {
  r.teamName.Set(teamName);
  r.entityCount = entityCount;
  CopyFixed(r.entities, entities, [&](MapEntityId id) { return ctx.MapEntity(id); });
}

void TeamData_Prototype::ForEachMapEntityId(const std::string& at, const MapEntityLinks::Visit& visit) const {
  for (size_t i = 0; i < entities.size(); ++i) visit(at + ".entities[" + std::to_string(i) + "]", entities[i]);
}

void TrainingStep_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("currentSubStep", currentSubStep);
  v.Field("nbSubsteps", nbSubsteps);
  v.Field("substepDelayAction", substepDelayAction);
  VisitField(v, "trainingGoal", trainingGoal);
  v.Field("trainingGoalText", trainingGoalText, {.maxBytes = decltype(TrainingStep::trainingGoalText)::Capacity()});
  v.Field("dialogueDataStep", dialogueDataStep);
  v.Field("waypointData", waypointData);
  v.Field("positionData", positionData);
  v.Field("charInitPos", charInitPos);
  v.Field("hideMoveJoystick", hideMoveJoystick);
  v.Field("hideKickJoystick", hideKickJoystick);
  v.Field("hideTackleButton", hideTackleButton);
  v.Field("hideEmoteJoystick", hideEmoteJoystick);
}

void TrainingStep_Prototype::Materialize(sim::Frame&, TrainingStep& r, sim::MaterializeContext&) const {
  r.currentSubStep = currentSubStep;
  r.nbSubsteps = nbSubsteps;
  r.substepDelayAction = substepDelayAction;
  r.trainingGoal = trainingGoal;
  r.trainingGoalText.Set(trainingGoalText);
  r.dialogueDataStep = dialogueDataStep;
  r.waypointData = waypointData;
  r.positionData = positionData;
  r.charInitPos = charInitPos;
  r.hideMoveJoystick = hideMoveJoystick;
  r.hideKickJoystick = hideKickJoystick;
  r.hideTackleButton = hideTackleButton;
  r.hideEmoteJoystick = hideEmoteJoystick;
}

void TargetMovement_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("TargetEntity", TargetEntity, kMapEntityIdRule);
  v.Field("TargetIsPulled", TargetIsPulled);
  v.Field("MovementDuration", MovementDuration);
  v.Field("Timer", Timer);
}

void TargetMovement_Prototype::Materialize(sim::Frame&, TargetMovement& r, sim::MaterializeContext& ctx) const {
  r.TargetEntity = ctx.MapEntity(TargetEntity);
  r.TargetIsPulled = TargetIsPulled;
  r.MovementDuration = MovementDuration;
  r.Timer = Timer;
}

void TargetMovement_Prototype::ForEachMapEntityId(const std::string& at, const MapEntityLinks::Visit& visit) const {
  visit(at + ".TargetEntity", TargetEntity);
}

void AbilityData_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("durationTimer", durationTimer);
  v.Field("cooldownTimer", cooldownTimer);
  v.Field("isActive", isActive);
  v.Field("instigator", instigator, kMapEntityIdRule);
  v.Field("target", target, kMapEntityIdRule);
}

void AbilityData_Prototype::Materialize(sim::Frame&, AbilityData& r, sim::MaterializeContext& ctx) const {
  r.durationTimer = durationTimer;
  r.cooldownTimer = cooldownTimer;
  r.isActive = isActive;
  r.instigator = ctx.MapEntity(instigator);
  r.target = ctx.MapEntity(target);
}

void AbilityData_Prototype::ForEachMapEntityId(const std::string& at, const MapEntityLinks::Visit& visit) const {
  visit(at + ".instigator", instigator);
  visit(at + ".target", target);
}

void Ability_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("slot", slot);
  v.Field("behaviour", behaviour);
  v.Field("data", data);
}

void Ability_Prototype::Materialize(sim::Frame& f, Ability& r, sim::MaterializeContext& ctx) const {
  r.slot = slot;
  r.behaviour = behaviour;
  data.Materialize(f, r.data, ctx);
}

void MatchEventData_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("durationTimer", durationTimer);
  v.Field("cooldownTimer", cooldownTimer);
  v.Field("isActive", isActive);
}

void MatchEventData_Prototype::Materialize(sim::Frame&, MatchEventData& r, sim::MaterializeContext&) const {
  r.durationTimer = durationTimer;
  r.cooldownTimer = cooldownTimer;
  r.isActive = isActive;
}

void MatchEvent_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("behaviour", behaviour);
  v.Field("data", data);
}

void MatchEvent_Prototype::Materialize(sim::Frame& f, MatchEvent& r, sim::MaterializeContext& ctx) const {
  r.behaviour = behaviour;
  data.Materialize(f, r.data, ctx);
}

void ModifierSource_Prototype::VisitFields(sim::FieldVisitor& v) {
  VisitField(v, "stackBehaviour", stackBehaviour);
  v.Field("value", value);
  v.Field("duration", duration);
}

void ModifierSource_Prototype::Materialize(sim::Frame&, ModifierSource& r, sim::MaterializeContext&) const {
  r.stackBehaviour = stackBehaviour;
  r.value = value;
  r.duration = duration;
}

void Modifier_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("sourcesRef", sourcesRef);
  v.Field("values", values, FixedLength(2));
}

void Modifier_Prototype::Validate(sim::AssetValidation& v, const std::string& at) const {
  CheckUniqueKeys(v, at + ".sourcesRef", sourcesRef);
}

void Modifier_Prototype::Materialize(sim::Frame& f, Modifier& r, sim::MaterializeContext& ctx) const {
  // The record is new (a dictionary value being built), so there is no
  // earlier dictionary of its own to free.
  if (!sourcesRef.empty()) {
    r.sourcesRef = f.AllocateDictionary<EModifierSource, ModifierSource>(static_cast<int32_t>(sourcesRef.size()));
    auto sources = f.Dictionary(r.sourcesRef);
    for (const auto& entry : sourcesRef) {
      ModifierSource source = {};
      entry.Value.Materialize(f, source, ctx);
      sources.Set(entry.Key, source);
    }
  }
  CopyFixed(r.values, values);
}

}  // namespace ts

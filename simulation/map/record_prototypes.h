// Prototypes of the value records that components nest (InputData inside
// Controller, TeamData inside TeamManager, TrainingStep inside Training...).
// They are not components: each has its fields, VisitFields for content, and
// Materialize, which fills a zeroed record as part of its component; both
// come from the record's field list (prototype_fields.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/asset_ref.h"
#include "platform/sim/component_prototype.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "simulation/state/input.h"
#include "simulation/map/prototype_forms.h"
#include "simulation/state/records.h"

namespace ts {

struct InputData_Prototype {
  sim::FPVector2 MoveDirection;
  sim::FPVector2 KickDirection;
  Button_Prototype Dash;
  Button_Prototype Kick;
  Button_Prototype Tackle;

  void VisitFields(sim::FieldVisitor& v);
  void Materialize(sim::Frame& f, InputData& r, sim::MaterializeContext& ctx) const;
};

// The per-player input record.
struct Input_Prototype {
  uint8_t EncodedMoveDirection = 0;
  uint8_t EncodedMoveStrength = 0;
  uint8_t EncodedKickDirection = 0;
  Button_Prototype Dash;
  Button_Prototype Kick;

  void VisitFields(sim::FieldVisitor& v);
  void Materialize(sim::Frame& f, Input& r, sim::MaterializeContext& ctx) const;
};

struct TeamData_Prototype {
  std::string teamName;
  int32_t entityCount = 0;
  std::vector<MapEntityId> entities = std::vector<MapEntityId>(3);

  void VisitFields(sim::FieldVisitor& v);
  void Materialize(sim::Frame& f, TeamData& r, sim::MaterializeContext& ctx) const;
  void ForEachMapEntityId(const std::string& at, const MapEntityLinks::Visit& visit) const;
};

struct TrainingStep_Prototype {
  int32_t currentSubStep = 0;
  int32_t nbSubsteps = 0;
  sim::FP substepDelayAction;
  ETrainingGoals_Prototype trainingGoal;
  std::string trainingGoalText;
  sim::AssetRef dialogueDataStep;
  sim::AssetRef waypointData;
  sim::AssetRef positionData;
  sim::FPVector2 charInitPos;
  bool hideMoveJoystick = false;
  bool hideKickJoystick = false;
  bool hideTackleButton = false;
  bool hideEmoteJoystick = false;

  void VisitFields(sim::FieldVisitor& v);
  void Materialize(sim::Frame& f, TrainingStep& r, sim::MaterializeContext& ctx) const;
};

// The hook's hold on what it caught; a record of the Hook component.
struct TargetMovement_Prototype {
  MapEntityId TargetEntity = 0;
  bool TargetIsPulled = false;
  sim::FP MovementDuration;
  sim::FP Timer;

  void VisitFields(sim::FieldVisitor& v);
  void Materialize(sim::Frame& f, TargetMovement& r, sim::MaterializeContext& ctx) const;
  void ForEachMapEntityId(const std::string& at, const MapEntityLinks::Visit& visit) const;
};

struct AbilityData_Prototype {
  sim::FP durationTimer;
  sim::FP cooldownTimer;
  bool isActive = false;
  MapEntityId instigator = 0;
  MapEntityId target = 0;

  void VisitFields(sim::FieldVisitor& v);
  void Materialize(sim::Frame& f, AbilityData& r, sim::MaterializeContext& ctx) const;
  void ForEachMapEntityId(const std::string& at, const MapEntityLinks::Visit& visit) const;
};

struct Ability_Prototype {
  int32_t slot = 0;
  sim::AssetRef behaviour;
  AbilityData_Prototype data;

  void VisitFields(sim::FieldVisitor& v);
  void Materialize(sim::Frame& f, Ability& r, sim::MaterializeContext& ctx) const;
};

struct MatchEventData_Prototype {
  sim::FP durationTimer;
  sim::FP cooldownTimer;
  bool isActive = false;

  void VisitFields(sim::FieldVisitor& v);
  void Materialize(sim::Frame& f, MatchEventData& r, sim::MaterializeContext& ctx) const;
};

struct MatchEvent_Prototype {
  sim::AssetRef behaviour;
  MatchEventData_Prototype data;

  void VisitFields(sim::FieldVisitor& v);
  void Materialize(sim::Frame& f, MatchEvent& r, sim::MaterializeContext& ctx) const;
};

struct ModifierSource_Prototype {
  EModifierStackBehaviour_Prototype stackBehaviour;
  sim::FP value;
  sim::FP duration;

  void VisitFields(sim::FieldVisitor& v);
  void Materialize(sim::Frame& f, ModifierSource& r, sim::MaterializeContext& ctx) const;
};

using DictionaryEntry_EModifierSource_ModifierSource_Prototype =
    DictionaryEntry_Prototype<EModifierSource_Prototype, ModifierSource_Prototype>;

// Materialising allocates the record's own dictionary of sources (when the
// prototype has any); whoever frees the record frees it too.
struct Modifier_Prototype {
  std::vector<DictionaryEntry_EModifierSource_ModifierSource_Prototype> sourcesRef;
  std::vector<sim::FP> values = std::vector<sim::FP>(2);

  void VisitFields(sim::FieldVisitor& v);
  void Validate(sim::AssetValidation& v, const std::string& at) const;
  void Materialize(sim::Frame& f, Modifier& r, sim::MaterializeContext& ctx) const;
};

}  // namespace ts

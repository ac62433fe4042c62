// Prototypes of the match's components: what an entity template (a
// character, the ball, a waypoint, or an entity of the map's table) holds
// for each component, named after it with the suffix _Prototype. Its members
// are the fields the component's field list marks authored, in the forms of
// prototype_forms.h and in the order content reads them; code defaults are
// zero, none or empty. VisitFields, Materialize and the map entity ids come
// from that list (prototype_fields.h), with the rules beyond the forms'. Components
// of the features that the system list does not create are in
// extra_prototypes.h.
//
// Behaviour references take an asset of their kind: Character.Behaviour a
// CharacterBehaviour, Ball.Behaviour a BallBehaviour, Kick.Behaviour and the
// character's three kicks a KickBehaviour, Goal.behaviour a GoalBehaviour,
// Backboard.behaviour a BackboardBehaviour (required: the bounce reads it),
// OnFire.Behaviour an OnFireBehaviour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/asset_ref.h"
#include "platform/sim/component_prototype.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "simulation/state/components.h"
#include "simulation/map/prototype_forms.h"
#include "simulation/map/record_prototypes.h"

namespace ts {

struct Backboard_Prototype final : sim::ComponentPrototypeOf<Backboard> {
  sim::AssetRef behaviour;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Backboard& c, sim::MaterializeContext& ctx) const override;
};

// Only these two of Ball's fields are authored; the rest start at zero or none.
struct Ball_Prototype final : sim::ComponentPrototypeOf<Ball> {
  sim::AssetRef Behaviour;
  int32_t modelIndex = 0;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Ball& c, sim::MaterializeContext& ctx) const override;
};

struct BallManager_Prototype final : sim::ComponentPrototypeOf<BallManager>, MapEntityLinks {
  MapEntityId ballEntity = 0;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, BallManager& c, sim::MaterializeContext& ctx) const override;
  void ForEachMapEntityId(const Visit& visit) const override;
};

// Sets nothing: a bot's fields are filled by the code that creates it.
struct Bot_Prototype final : sim::ComponentPrototypeOf<Bot> {
  void Materialize(sim::Frame& f, Bot& c, sim::MaterializeContext& ctx) const override;
};

// Overwriting a Character keeps its tackleTargets list, emptied: the list is
// the character system's, allocated once when the Character is added, and a
// plain overwrite would orphan it. One behaviour drives every character, so
// every character prototype must name the same one.
struct Character_Prototype final : sim::ComponentPrototype {
  sim::AssetRef Behaviour;  // a CharacterBehaviour, required
  sim::AssetRef Lobkick;
  sim::AssetRef Groundkick;
  sim::AssetRef Aerialkick;

  void VisitFields(sim::FieldVisitor& v) override;
  void Validate(sim::AssetValidation& v, std::string_view field) const override;
  void Materialize(sim::Frame& f, Character& c, sim::MaterializeContext& ctx) const;
  bool AddToEntity(sim::Frame& f, sim::EntityRef e, sim::MaterializeContext& ctx) const override;
};

struct Controller_Prototype final : sim::ComponentPrototypeOf<Controller> {
  InputData_Prototype Input;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Controller& c, sim::MaterializeContext& ctx) const override;
};

struct Game_Prototype final : sim::ComponentPrototypeOf<Game> {
  sim::FP gameTime;
  EGameState_Prototype state;
  sim::FP stateTime;
  std::vector<PlayerRef> Players;
  bool canStartPrivateMatch = false;
  EGameClockState_Prototype clock;
  sim::FP lastChanceTimer;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Game& c, sim::MaterializeContext& ctx) const override;
};

struct Goal_Prototype final : sim::ComponentPrototypeOf<Goal> {
  sim::AssetRef behaviour;
  int32_t scoringTeam = 0;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Goal& c, sim::MaterializeContext& ctx) const override;
};

struct Goals_Prototype final : sim::ComponentPrototypeOf<Goals> {
  std::vector<int32_t> scores = std::vector<int32_t>(2);

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Goals& c, sim::MaterializeContext& ctx) const override;
};

struct Kick_Prototype final : sim::ComponentPrototypeOf<Kick> {
  sim::AssetRef Behaviour;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Kick& c, sim::MaterializeContext& ctx) const override;
};

struct OnFire_Prototype final : sim::ComponentPrototypeOf<OnFire> {
  sim::AssetRef Behaviour;
  sim::FP Charge;
  sim::FP timer;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, OnFire& c, sim::MaterializeContext& ctx) const override;
};

struct OnFires_Prototype final : sim::ComponentPrototypeOf<OnFires> {
  std::vector<int32_t> onFires;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, OnFires& c, sim::MaterializeContext& ctx) const override;
};

struct PlayerLink_Prototype final : sim::ComponentPrototypeOf<PlayerLink> {
  PlayerRef Player = 0;
  bool Ready = false;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, PlayerLink& c, sim::MaterializeContext& ctx) const override;
};

struct Score_Prototype final : sim::ComponentPrototypeOf<Score> {
  int32_t score = 0;
  std::vector<int32_t> scoreboardStats = std::vector<int32_t>(4);

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Score& c, sim::MaterializeContext& ctx) const override;
};

struct SpawnPoint_Prototype final : sim::ComponentPrototypeOf<SpawnPoint> {
  ESpawnPointType_Prototype type;
  int32_t index = 0;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, SpawnPoint& c, sim::MaterializeContext& ctx) const override;
};

struct TeamLink_Prototype final : sim::ComponentPrototypeOf<TeamLink> {
  int32_t team = 0;
  int32_t index = 0;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, TeamLink& c, sim::MaterializeContext& ctx) const override;
};

struct TeamManager_Prototype final : sim::ComponentPrototypeOf<TeamManager>, MapEntityLinks {
  std::vector<TeamData_Prototype> teams = std::vector<TeamData_Prototype>(2);

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, TeamManager& c, sim::MaterializeContext& ctx) const override;
  void ForEachMapEntityId(const Visit& visit) const override;
};

using DictionaryEntry_Int32_TrainingStep_Prototype = DictionaryEntry_Prototype<int32_t, TrainingStep_Prototype>;

struct Training_Prototype final : sim::ComponentPrototypeOf<Training>, MapEntityLinks {
  sim::AssetRef trainingMode;
  MapEntityId playerCharacterTraining = 0;
  MapEntityId botTraining = 0;
  std::vector<DictionaryEntry_Int32_TrainingStep_Prototype> steps;
  TrainingStep_Prototype currentStep;
  int32_t currentStepCount = 0;
  sim::FP timer;
  bool shouldRunTimer = false;

  void VisitFields(sim::FieldVisitor& v) override;
  void Validate(sim::AssetValidation& v, std::string_view field) const override;
  void Materialize(sim::Frame& f, Training& c, sim::MaterializeContext& ctx) const override;
  void ForEachMapEntityId(const Visit& visit) const override;
};

struct Velocity_Prototype final : sim::ComponentPrototypeOf<Velocity> {
  sim::FPVector3 velocity;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Velocity& c, sim::MaterializeContext& ctx) const override;
};

struct Waypoint_Prototype final : sim::ComponentPrototypeOf<Waypoint> {
  EWaypointState_Prototype state;
  bool requireState = false;
  ECharacterState_Prototype stateToRequire;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, Waypoint& c, sim::MaterializeContext& ctx) const override;
};

struct WaypointManager_Prototype final : sim::ComponentPrototypeOf<WaypointManager>, MapEntityLinks {
  std::vector<MapEntityId> waypoints;

  void VisitFields(sim::FieldVisitor& v) override;
  void Materialize(sim::Frame& f, WaypointManager& c, sim::MaterializeContext& ctx) const override;
  void ForEachMapEntityId(const Visit& visit) const override;
};

}  // namespace ts

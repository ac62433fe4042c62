#include "simulation/map/prototypes.h"

#include "platform/sim/asset_db.h"
#include "platform/sim/entity_prototype.h"
#include "simulation/ball/ball_behaviour.h"
#include "simulation/ball/kick_behaviour.h"
#include "simulation/character/character_behaviour.h"
#include "simulation/map/backboard_behaviour.h"
#include "simulation/map/goal_behaviour.h"
#include "simulation/match/on_fire_behaviour.h"

namespace ts {
namespace {

constexpr sim::IntRule kPlayerSlotRule{.min = 0, .max = 7};
constexpr sim::IntRule kTeamRule{.min = 0, .max = 1};
const sim::RefRule kKickRule{.kind = sim::KindOf<KickBehaviour>("KickBehaviour")};

}  // namespace

void Backboard_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("behaviour", behaviour, {.required = true, .kind = sim::KindOf<BackboardBehaviour>("BackboardBehaviour")});
}

void Backboard_Prototype::Materialize(sim::Frame&, Backboard& c, sim::MaterializeContext&) const {
  c.behaviour = behaviour;
}

void Ball_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("Behaviour", Behaviour, {.kind = sim::KindOf<BallBehaviour>("BallBehaviour")});
  v.Field("modelIndex", modelIndex);
}

void Ball_Prototype::Materialize(sim::Frame&, Ball& c, sim::MaterializeContext&) const {
  c.Behaviour = Behaviour;
  c.modelIndex = modelIndex;
}

void BallManager_Prototype::VisitFields(sim::FieldVisitor& v) { v.Field("ballEntity", ballEntity, kMapEntityIdRule); }

void BallManager_Prototype::Materialize(sim::Frame&, BallManager& c, sim::MaterializeContext& ctx) const {
  c.ballEntity = ctx.MapEntity(ballEntity);
}

void BallManager_Prototype::ForEachMapEntityId(const Visit& visit) const { visit("ballEntity", ballEntity); }

void Bot_Prototype::Materialize(sim::Frame&, Bot&, sim::MaterializeContext&) const {}

void Character_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("Behaviour", Behaviour, {.required = true, .kind = sim::KindOf<CharacterBehaviour>("CharacterBehaviour")});
  v.Field("Lobkick", Lobkick, kKickRule);
  v.Field("Groundkick", Groundkick, kKickRule);
  v.Field("Aerialkick", Aerialkick, kKickRule);
}

void Character_Prototype::Validate(sim::AssetValidation& v, std::string_view field) const {
  // The first character prototype in id order sets the behaviour for all.
  const sim::AssetDB& assets = v.Assets();
  for (size_t i = 0; i < assets.Count(); ++i) {
    const auto* prototype = dynamic_cast<const sim::EntityPrototype*>(&assets.At(i));
    const auto* first = prototype != nullptr
                            ? dynamic_cast<const Character_Prototype*>(prototype->components.Find(Character::kTypeName))
                            : nullptr;
    if (first == nullptr) continue;
    if (first->Behaviour != Behaviour) {
      v.Fail(std::string(field) + ".Behaviour", "names another behaviour than '" + prototype->Path() +
                                                    "' does: one behaviour drives every character");
    }
    return;
  }
}

void Character_Prototype::Materialize(sim::Frame&, Character& c, sim::MaterializeContext&) const {
  c.Behaviour = Behaviour;
  c.Lobkick = Lobkick;
  c.Groundkick = Groundkick;
  c.Aerialkick = Aerialkick;
}

bool Character_Prototype::AddToEntity(sim::Frame& f, sim::EntityRef e, sim::MaterializeContext& ctx) const {
  const Character* existing = f.TryGet<Character>(e);
  const sim::FrameListRef<sim::EntityRef> targets = existing != nullptr ? existing->tackleTargets : sim::FrameListRef<sim::EntityRef>{};
  const bool added = MaterializeOnto<Character>(*this, f, e, ctx);
  if (targets.IsAllocated()) {
    f.Get<Character>(e).tackleTargets = targets;
    f.List(targets).Clear();
  }
  return added;
}

void Controller_Prototype::VisitFields(sim::FieldVisitor& v) { v.Field("Input", Input); }

void Controller_Prototype::Materialize(sim::Frame& f, Controller& c, sim::MaterializeContext& ctx) const {
  Input.Materialize(f, c.Input, ctx);
}

void Game_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("gameTime", gameTime);
  VisitField(v, "state", state);
  v.Field("stateTime", stateTime);
  v.Field("Players", Players, {}, kPlayerSlotRule);
  v.Field("canStartPrivateMatch", canStartPrivateMatch);
  VisitField(v, "clock", clock);
  v.Field("lastChanceTimer", lastChanceTimer);
}

void Game_Prototype::Materialize(sim::Frame& f, Game& c, sim::MaterializeContext& ctx) const {
  c.gameTime = gameTime;
  c.state = state;
  c.stateTime = stateTime;
  ctx.FillList(f, c.Players, Players);
  c.canStartPrivateMatch = canStartPrivateMatch;
  c.clock = clock;
  c.lastChanceTimer = lastChanceTimer;
}

void Goal_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("behaviour", behaviour, {.kind = sim::KindOf<GoalBehaviour>("GoalBehaviour")});
  v.Field("scoringTeam", scoringTeam, kTeamRule);
}

void Goal_Prototype::Materialize(sim::Frame&, Goal& c, sim::MaterializeContext&) const {
  c.behaviour = behaviour;
  c.scoringTeam = scoringTeam;
}

void Goals_Prototype::VisitFields(sim::FieldVisitor& v) { v.Field("scores", scores, FixedLength(2)); }

void Goals_Prototype::Materialize(sim::Frame&, Goals& c, sim::MaterializeContext&) const { CopyFixed(c.scores, scores); }

void Kick_Prototype::VisitFields(sim::FieldVisitor& v) { v.Field("Behaviour", Behaviour, kKickRule); }

void Kick_Prototype::Materialize(sim::Frame&, Kick& c, sim::MaterializeContext&) const { c.Behaviour = Behaviour; }

void OnFire_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("Behaviour", Behaviour, {.kind = sim::KindOf<OnFireBehaviour>("OnFireBehaviour")});
  v.Field("Charge", Charge, {.min = sim::FP{}, .max = sim::FP::FromInt(100)});
  v.Field("timer", timer);
}

void OnFire_Prototype::Materialize(sim::Frame&, OnFire& c, sim::MaterializeContext&) const {
  c.Behaviour = Behaviour;
  c.Charge = Charge;
  c.timer = timer;
}

void OnFires_Prototype::VisitFields(sim::FieldVisitor& v) { v.Field("onFires", onFires); }

void OnFires_Prototype::Materialize(sim::Frame& f, OnFires& c, sim::MaterializeContext& ctx) const {
  ctx.FillList(f, c.onFires, onFires);
}

void PlayerLink_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("Player", Player, kPlayerSlotRule);
  v.Field("Ready", Ready);
}

void PlayerLink_Prototype::Materialize(sim::Frame&, PlayerLink& c, sim::MaterializeContext&) const {
  c.Player = Player;
  c.Ready = Ready;
}

void Score_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("score", score);
  v.Field("scoreboardStats", scoreboardStats, FixedLength(4));
}

void Score_Prototype::Materialize(sim::Frame&, Score& c, sim::MaterializeContext&) const {
  c.score = score;
  CopyFixed(c.scoreboardStats, scoreboardStats);
}

void SpawnPoint_Prototype::VisitFields(sim::FieldVisitor& v) {
  VisitField(v, "type", type);
  v.Field("index", index, {.min = 0});
}

void SpawnPoint_Prototype::Materialize(sim::Frame&, SpawnPoint& c, sim::MaterializeContext&) const {
  c.type = type;
  c.index = index;
}

void TeamLink_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("team", team, kTeamRule);
  v.Field("index", index, {.min = 0, .max = 2});
}

void TeamLink_Prototype::Materialize(sim::Frame&, TeamLink& c, sim::MaterializeContext&) const {
  c.team = team;
  c.index = index;
}

void TeamManager_Prototype::VisitFields(sim::FieldVisitor& v) { v.Field("teams", teams, FixedLength(2)); }

void TeamManager_Prototype::Materialize(sim::Frame& f, TeamManager& c, sim::MaterializeContext& ctx) const {
  CopyFixed(c.teams, teams, [&](const TeamData_Prototype& team) {
    TeamData data = {};
    team.Materialize(f, data, ctx);
    return data;
  });
}

void TeamManager_Prototype::ForEachMapEntityId(const Visit& visit) const {
  for (size_t i = 0; i < teams.size(); ++i) teams[i].ForEachMapEntityId("teams[" + std::to_string(i) + "]", visit);
}

void Training_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("trainingMode", trainingMode);
  v.Field("playerCharacterTraining", playerCharacterTraining, kMapEntityIdRule);
  v.Field("botTraining", botTraining, kMapEntityIdRule);
  v.Field("steps", steps);
  v.Field("currentStep", currentStep);
  v.Field("currentStepCount", currentStepCount);
  v.Field("timer", timer);
  v.Field("shouldRunTimer", shouldRunTimer);
}

void Training_Prototype::Validate(sim::AssetValidation& v, std::string_view field) const {
  CheckUniqueKeys(v, std::string(field) + ".steps", steps);
}

void Training_Prototype::Materialize(sim::Frame& f, Training& c, sim::MaterializeContext& ctx) const {
  c.trainingMode = trainingMode;
  c.playerCharacterTraining = ctx.MapEntity(playerCharacterTraining);
  c.botTraining = ctx.MapEntity(botTraining);
  ctx.ReplaceDictionary(f, c.steps, static_cast<int32_t>(steps.size()));
  for (const auto& entry : steps) {
    TrainingStep step = {};
    entry.Value.Materialize(f, step, ctx);
    f.Dictionary(c.steps).Set(entry.Key, step);
  }
  currentStep.Materialize(f, c.currentStep, ctx);
  c.currentStepCount = currentStepCount;
  c.timer = timer;
  c.shouldRunTimer = shouldRunTimer;
}

void Training_Prototype::ForEachMapEntityId(const Visit& visit) const {
  visit("playerCharacterTraining", playerCharacterTraining);
  visit("botTraining", botTraining);
}

void Velocity_Prototype::VisitFields(sim::FieldVisitor& v) { v.Field("velocity", velocity); }

void Velocity_Prototype::Materialize(sim::Frame&, Velocity& c, sim::MaterializeContext&) const {
  c.velocity = velocity;
}

void Waypoint_Prototype::VisitFields(sim::FieldVisitor& v) {
  VisitField(v, "state", state);
  v.Field("requireState", requireState);
  VisitField(v, "stateToRequire", stateToRequire);
}

void Waypoint_Prototype::Materialize(sim::Frame&, Waypoint& c, sim::MaterializeContext&) const {
  c.state = state;
  c.requireState = requireState;
  c.stateToRequire = stateToRequire;
}

void WaypointManager_Prototype::VisitFields(sim::FieldVisitor& v) {
  v.Field("waypoints", waypoints, {}, kMapEntityIdRule);
}

void WaypointManager_Prototype::Materialize(sim::Frame& f, WaypointManager& c, sim::MaterializeContext& ctx) const {
  ctx.ReplaceList(f, c.waypoints, static_cast<int32_t>(waypoints.size()));
  for (MapEntityId id : waypoints) f.List(c.waypoints).Add(ctx.MapEntity(id));
}

void WaypointManager_Prototype::ForEachMapEntityId(const Visit& visit) const {
  for (size_t i = 0; i < waypoints.size(); ++i) visit("waypoints[" + std::to_string(i) + "]", waypoints[i]);
}

}  // namespace ts

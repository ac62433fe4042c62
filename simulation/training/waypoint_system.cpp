/*
 * Turns a list of coordinates into waypoint entities and leads the first player's character along
 * them. CreatePath spawns them in order and activates the first. Update finds an Active one within
 * reach, switches it off and raises the trigger, and OnWaypointTriggered then activates its
 * successor. The list in the WaypointManager singleton is the shared state: its order is the
 * path's order, and a trigger's handlers may free or replace it.
 */
#include "simulation/training/waypoint_system.h"

#include "platform/sim/entity_prototype.h"
#include "platform/sim/sim_error.h"
#include "platform/sim/transform.h"
#include "simulation/events/events.h"
#include "simulation/events/signals.h"
#include "simulation/map/prototype_config.h"
#include "simulation/match/game_system.h"
#include "simulation/state/components.h"
#include "simulation/training/waypoint_data.h"

namespace ts {
namespace {

// A waypoint triggers closer than this (2 units); exactly 2 does not.
constexpr sim::FP kTriggerDistanceSquared = sim::FP::FromInt(4);

// The character of the Game's first player; none without one.
sim::EntityRef FirstPlayersCharacter(sim::Frame& f) {
  const Game* game = f.TryGetSingleton<Game>();
  // Each test guards the next: the list is opened only when allocated, and players[0] is read only
  // when the list has an entry.
  if (game == nullptr || !game->Players.IsAllocated()) return sim::EntityRef::None();
  const auto players = f.List(game->Players);
  sim::EntityRef character;
  if (players.Count() == 0 || !GameSystem::TryGetPlayerEntity(f, players[0], character)) return sim::EntityRef::None();
  return character;
}

}  // namespace

WaypointManager& WaypointSystem::GetWaypointManager(sim::Frame& f) { return f.GetSingleton<WaypointManager>(); }

void WaypointSystem::CreatePath(sim::Frame& f, const WaypointData& path) {
  // Must come first: the allocation below overwrites the list reference, and the old path's list
  // and entities could then no longer be reached through the manager.
  ClearPath(f);
  const auto count = static_cast<int32_t>(path.waypointsCoordinates.size());
  GetWaypointManager(f).waypoints = f.AllocateList<sim::EntityRef>(count);
  for (const sim::FPVector2& at : path.waypointsCoordinates)
    SpawnWaypointAtPosition(f, at, path.RequireState, path.StateToRequire);
  const auto waypoints = f.List(GetWaypointManager(f).waypoints);
  // An empty path has no first waypoint, so nothing becomes active.
  if (waypoints.Count() > 0) SetWaypointState(f, waypoints[0], EWaypointState::Active);
}

void WaypointSystem::ClearPath(sim::Frame& f) {
  WaypointManager& manager = GetWaypointManager(f);
  if (!manager.waypoints.IsAllocated()) return;
  const auto waypoints = f.List(manager.waypoints);
  // The entities are destroyed while the list still names them; only then is the list freed.
  for (int32_t i = 0; i < waypoints.Count(); ++i) f.Destroy(waypoints[i]);
  f.FreeList(manager.waypoints);
}

sim::EntityRef WaypointSystem::SpawnWaypointAtPosition(sim::Frame& f, sim::FPVector2 position, bool requireState,
                                                       ECharacterState stateToRequire) {
  const MatchSetup* match = GameSystem::GetMatchSetup(f);
  const auto* prototypes = match != nullptr ? match->assets->FindAsset<PrototypeConfig>(match->config.prototypeConfig)
                                            : nullptr;
  // A non-null prototypes implies a non-null match, so match is used below without another test.
  if (prototypes == nullptr || prototypes->waypointPrototype.IsEmpty())
    throw sim::SimError("WaypointSystem: the match's PrototypeConfig names no waypoint prototype");
  const sim::EntityRef e = sim::CreateEntity(f, *match->assets, prototypes->waypointPrototype);
  // A waypoint without a Transform2D gets no position, and Update passes over it.
  if (sim::Transform2D* t = f.TryGet<sim::Transform2D>(e)) t->position = position;
  Waypoint* waypoint = f.TryGet<Waypoint>(e);
  if (waypoint == nullptr) waypoint = f.Add<Waypoint>(e);
  waypoint->requireState = requireState;
  waypoint->stateToRequire = stateToRequire;
  // Raised before the waypoint joins the list, so handlers of this change do not find it there
  // yet.
  SetWaypointState(f, e, EWaypointState::Inactive);
  WaypointManager& manager = GetWaypointManager(f);
  // CreatePath has already allocated the list; this serves a waypoint spawned with no path
  // standing.
  if (!manager.waypoints.IsAllocated()) manager.waypoints = f.AllocateList<sim::EntityRef>(1);
  f.List(manager.waypoints).Add(e);
  return e;
}

void WaypointSystem::SetWaypointState(sim::Frame& f, sim::EntityRef e, EWaypointState state) {
  Waypoint* waypoint = f.TryGet<Waypoint>(e);
  if (waypoint == nullptr) return;
  // Kept for the handlers, which get both states. There is no test for an unchanged state: setting
  // the same one again raises the event and the signal once more.
  const EWaypointState old = waypoint->state;
  waypoint->state = state;
  events::OnWaypointStateChanged(f, e, old, state);
  signals::OnWaypointStateChanged(f, e, old, state);
}

// Leaves the waypoint's own state alone; Update has set it Inactive before calling.
void WaypointSystem::TriggerWaypoint(sim::Frame& f, sim::EntityRef waypoint, sim::EntityRef triggeringEntity) {
  events::OnWaypointTriggered(f, waypoint, triggeringEntity);
  signals::OnWaypointTriggered(f, waypoint, triggeringEntity);
}

void WaypointSystem::Update(sim::Frame& f) {
  const WaypointManager* manager = f.TryGetSingleton<WaypointManager>();
  if (manager == nullptr || !manager->waypoints.IsAllocated()) return;
  const sim::EntityRef character = FirstPlayersCharacter(f);
  const sim::Transform2D* at = f.TryGet<sim::Transform2D>(character);
  const Character* c = f.TryGet<Character>(character);
  if (at == nullptr || c == nullptr) return;
  const auto waypoints = f.List(manager->waypoints);
  for (int32_t i = 0; i < waypoints.Count(); ++i) {
    const sim::EntityRef e = waypoints[i];
    const Waypoint* waypoint = f.TryGet<Waypoint>(e);
    const sim::Transform2D* place = f.TryGet<sim::Transform2D>(e);
    if (waypoint == nullptr || place == nullptr || waypoint->state != EWaypointState::Active) continue;
    // Squared lengths are compared, so no root is needed: 1.99 units gives about 3.96 and
    // triggers, 2 units gives 4 and does not.
    if (sim::SqrLength(at->position - place->position) >= kTriggerDistanceSquared) continue;
    // The waypoint stays Active, so a character already standing there triggers it once its state
    // matches.
    if (waypoint->requireState && c->CurrentState != waypoint->stateToRequire) continue;
    // Switched off before the trigger because the handlers may destroy e with its path, and
    // because the next waypoint becomes Active during the trigger.
    SetWaypointState(f, e, EWaypointState::Inactive);
    TriggerWaypoint(f, e, character);
    return;  // the handlers may have freed or replaced the list
  }
}

void WaypointSystem::OnWaypointTriggered(sim::Frame& f, sim::EntityRef waypoint, sim::EntityRef) {
  const WaypointManager* manager = f.TryGetSingleton<WaypointManager>();
  if (manager == nullptr || !manager->waypoints.IsAllocated()) return;
  const auto waypoints = f.List(manager->waypoints);
  const int32_t i = waypoints.IndexOf(waypoint);
  // A waypoint missing from the current list activates nothing, nor does the last one. In a path
  // of three, index 1 activates index 2, and index 2 has no successor.
  if (i >= 0 && i + 1 < waypoints.Count()) SetWaypointState(f, waypoints[i + 1], EWaypointState::Active);
}

// Frees only the list, along with its component; destroying the waypoint entities is ClearPath's
// work.
void WaypointSystem::OnRemoved(sim::Frame& f, sim::EntityRef, WaypointManager& manager) { f.FreeList(manager.waypoints); }

}  // namespace ts

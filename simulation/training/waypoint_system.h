// WaypointSystem: a tutorial step's path, as a chain of waypoint entities
// listed in WaypointManager.waypoints. One waypoint is active at a time; when
// the learner's character comes within 2 units of it (in the state it asks
// for, if any) it triggers, and the next one becomes active. Starts disabled;
// the match enables it in a tutorial.
#pragma once

#include "platform/sim/entity.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/system.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"

namespace ts {

class WaypointData;

class WaypointSystem : public sim::System, public WaypointSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  WaypointSystem() : System("WaypointSystem", false) {}

  static WaypointManager& GetWaypointManager(sim::Frame& f);
  // One inactive waypoint per coordinate, in order, then the first one
  // active. A path still standing is cleared first.
  static void CreatePath(sim::Frame& f, const WaypointData& path);
  // Destroys the path's waypoints and frees its list.
  static void ClearPath(sim::Frame& f);
  // A waypoint from the match's waypoint prototype, Inactive, appended to
  // the path.
  static sim::EntityRef SpawnWaypointAtPosition(sim::Frame& f, sim::FPVector2 position, bool requireState,
                                                ECharacterState stateToRequire);
  // Stores the state, then EventOnWaypointStateChanged and the signal.
  static void SetWaypointState(sim::Frame& f, sim::EntityRef waypoint, EWaypointState state);
  // EventOnWaypointTriggered, then the signal.
  static void TriggerWaypoint(sim::Frame& f, sim::EntityRef waypoint, sim::EntityRef triggeringEntity);

  // At most one trigger per tick: a trigger's handlers may clear or replace
  // the path being walked, so the walk ends there.
  void Update(sim::Frame& f) override;
  // The waypoint after the triggered one becomes active.
  void OnWaypointTriggered(sim::Frame& f, sim::EntityRef waypoint, sim::EntityRef triggeringEntity) override;
  void OnRemoved(sim::Frame& f, sim::EntityRef entity, WaypointManager& manager) override;
};

}  // namespace ts

/*
 * Names a path's fields for the field visitor and looks paths up in the match's assets.
 */
#include "simulation/training/waypoint_data.h"

#include "platform/sim/asset_fields.h"
#include "simulation/map/enum_names.h"
#include "simulation/match/game_system.h"

namespace ts {

void WaypointData::VisitFields(sim::FieldVisitor& v) {
  v.Field("waypointsCoordinates", waypointsCoordinates);
  v.Field("RequireState", RequireState);
  v.Field("StateToRequire", StateToRequire);
}

const WaypointData* FindWaypointData(const sim::Frame& f, sim::AssetRef ref) {
  const MatchSetup* match = GameSystem::GetMatchSetup(f);
  // A frame without a match setup gives null as well, so callers need one check.
  return match != nullptr ? match->assets->FindAsset<WaypointData>(ref) : nullptr;
}

}  // namespace ts

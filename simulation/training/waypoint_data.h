// The tutorial's authored helpers: a path of waypoints (or a step's list of
// positions) and the key of a step's dialogue.
#pragma once

#include <vector>

#include "platform/sim/asset.h"
#include "platform/sim/asset_ref.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame.h"
#include "simulation/state/enums.h"

namespace ts {

// A path in order. Every waypoint made from it asks for the same character
// state, when RequireState is set.
class WaypointData final : public sim::Asset {
 public:
  std::vector<sim::FPVector2> waypointsCoordinates;
  bool RequireState = false;
  ECharacterState StateToRequire = ECharacterState::Idle;

  void VisitFields(sim::FieldVisitor& v) override;
};

// Only a key: the client finds the dialogue to play by it.
class DialogueDataStep final : public sim::Asset {};

// The path the match's assets hold under `ref`; null for none.
const WaypointData* FindWaypointData(const sim::Frame& f, sim::AssetRef ref);

}  // namespace ts

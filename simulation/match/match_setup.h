// MatchSetup: what a match is started with beside its frames, read-only for
// the whole match: the simulation's own copy of the match settings, the
// frozen asset set they name, the pitch's static colliders, the frame
// options and the entities a developer match places beside the map's. It
// must outlive the session that runs the match.
#pragma once

#include <string>
#include <vector>

#include "platform/sim/asset_db.h"
#include "platform/sim/asset_ref.h"
#include "platform/sim/physics_shapes.h"
#include "simulation/state/component_setup.h"
#include "simulation/wire/runtime_config.h"

namespace ts {

struct MatchSetup {
  RuntimeConfig config;
  const sim::AssetDB* assets = nullptr;
  std::vector<sim::StaticCollider2D> mapColliders;
  MatchFrameOptions frameOptions;
  // Made on the first tick (the extras' placement): none in an ordinary match.
  std::vector<sim::EntityPrototypeRef> placedEntities;
};

// Whether a match can start on these settings: empty when it can, else what
// is wrong, naming the asset (the game mode must be a FootballGameMode).
std::string CheckMatchSettings(const RuntimeConfig& config, const sim::AssetDB& assets);

}  // namespace ts

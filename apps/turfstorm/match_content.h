// The match a headless run plays: the authored content loaded and frozen,
// and the match settings the runner names in it, as the match client would
// hand them to the simulation.
//
// The settings follow the content's layout: the pitch "maps/pitch", the
// prototypes "prototypes/config", the game mode the options name, and,
// where the content has them, the badges "badges/badges" and the bots'
// set-up under "bots/" (names, blackboard, config, root, ranks, and every
// asset under "bots/personalities/" in path order).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sim/asset_db.h"
#include "simulation/match/match_setup.h"

namespace runner {

// Content and set-up in one place: the set-up points into the assets, so
// the two never move apart.
struct PreparedMatch {
  sim::AssetDB assets;
  ts::MatchSetup setup;
};

// The source tree's content folder.
std::string DefaultContentFolder();

// Changes the device makes to the loaded content before it is frozen (the
// remote match timings); false with `error` set refuses the match.
using BeforeFreeze = std::function<bool(sim::AssetDB& assets, std::string& error)>;

// Loads and freezes the content under `folder` and names the match in it.
// On bad content or settings the match can not start on, returns null and
// sets `error` to one line naming the problem.
std::unique_ptr<PreparedMatch> PrepareMatch(const std::string& folder, const std::string& mode, int32_t seed,
                                            bool privateMatch, std::string& error,
                                            const BeforeFreeze& beforeFreeze = {});

// Makes the prepared match a developer match with extra gameplay, as the
// ExtrasOptions asset at `optionsPath` sets it up: its features, its frame's
// room, its prototypes, its map and the entities it places. False with `error`
// set when the asset is missing.
bool ApplyExtras(PreparedMatch& match, const std::string& optionsPath, std::string& error);

}  // namespace runner

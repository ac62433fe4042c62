// What the whole program lends a match beyond the simulation: the hosted
// tuning a device plays with and the saved profile a match grants to. Both
// live on the engine's libraries; the bare runner (turfstorm-match), built for
// another standard library or CPU without them, goes without and refuses the
// options that ask for them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "apps/turfstorm/match_content.h"
#include "apps/turfstorm/match_options.h"
#include "apps/turfstorm/match_runner.h"
#include "platform/sim/asset_db.h"

namespace runner {

// A match's grant to the saved profile, asked once the match is over.
struct ProfileGrant {
  std::function<std::string()> summary;  // what the match added, as summary lines
  std::function<std::string()> saveProblem;  // empty, or why the grant is not stored
};

struct MatchServices {
  // Writes the match timings of a hosted tuning file into the game mode at
  // `modePath` before the content is frozen; false with a one-line error.
  std::function<bool(const std::string& file, const std::string& modePath, sim::AssetDB& assets, std::string& error)>
      applyTimings;
  // Starts granting the match of `options` to the saved profile by hooking
  // onto `local`; nothing, with a one-line error, when it can not start.
  std::function<std::optional<ProfileGrant>(const PreparedMatch& match, const MatchOptions& options,
                                            const std::string& tuningFile, LocalOptions& local, std::string& error)>
      grantProfile;
  // The predictive run through the relay's session host (relay_run.h).
  std::function<PredictRun(const PreparedMatch& match, const Humans& humans, const LocalRun& local,
                           const PredictOptions& options)>
      throughRelay;
};

}  // namespace runner

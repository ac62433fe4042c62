// The session set-up of a match: the frame layout sized from the match's
// options, the fixed system list, the command kinds, the input record and
// its wire form, the player-record check, the seed and the map. The caller
// adds what is its own (sync test, checksum reports, warnings) and starts a
// LocalSession or PredictiveSession with it.
#pragma once

#include "platform/sim/session/session.h"
#include "simulation/match/match_setup.h"

namespace ts {

// The match's player count: 8 slots in a private match, 6 in a public one.
int32_t MatchPlayerCount(const RuntimeConfig& config);

// `match` must outlive the session. Raises std::invalid_argument, naming
// what is wrong, when the settings cannot start a match (CheckMatchSettings).
sim::SessionSetup MakeSessionSetup(const MatchSetup& match);

}  // namespace ts

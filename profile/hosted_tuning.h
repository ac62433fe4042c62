// The remote tuning of a run without the hosted services (the headless match
// and its progression): the tuning store on the running engine, refilled
// once from the hosted values of a file as a fetch would, with the match's
// own game mode supplying the defaults of the four match timings.
#pragma once

#include <string>

#include "platform/engine/result.h"
#include "profile/match_timings.h"
#include "profile/turfstorm_remote_config.h"

namespace ts {

struct TuningSource {
  std::string file;             // hosted values (a JSON object of key to text); empty: the defaults only
  std::string gameModePath;     // the match's game mode ("modes/football")
  MatchTimings gameModeTimings;  // its own timings, from the match's content
};

// Puts the hosted stand-in and the store on new objects of the running
// engine (kept across scene loads) and, when a file is given, loads it and refills the store. The
// error names the file.
engine::Result<TurfstormRemoteConfig*> HostTuning(const TuningSource& source);

}  // namespace ts

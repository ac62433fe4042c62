// `turfstorm match --tutorial`: the shipped tutorial played headless by the
// scripted learner in slot 0, its events printed in order as they are
// delivered. Exit status: 0 when the tutorial completed, 2 for bad input
// (options, content), 1 when the simulation stopped, the trace could not be
// written or the tutorial did not complete within the tick limit. --trace
// writes "tick checksum" lines as a match's trace does. The options are
// checked by RunMatchCommand, which hands over.
#pragma once

#include <cstdio>

#include "apps/turfstorm/match_options.h"

namespace runner {

int RunTutorialCommand(const MatchOptions& options, std::FILE* out, std::FILE* err);

}  // namespace runner

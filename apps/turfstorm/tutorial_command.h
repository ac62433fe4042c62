// `turfstorm match --tutorial`: the shipped tutorial played headless by the
// scripted learner in slot 0, its events printed in order as they are
// delivered. Exit status: 0 when the tutorial completed, 2 for bad input
// (options, content), 1 when the simulation stopped or the tutorial did not
// complete within the tick limit.
#pragma once

#include <cstdio>

#include "apps/turfstorm/match_options.h"

namespace runner {

int RunTutorialCommand(const MatchOptions& options, std::FILE* out, std::FILE* err);

}  // namespace runner

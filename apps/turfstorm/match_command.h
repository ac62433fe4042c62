// `turfstorm match`: plays one match headless and prints what happened.
// Exit status: 0 when the run went through, 2 for bad input (options, input
// script, content) with one line on `err` naming the problem, 1 when the
// simulation stopped or the predicting devices disagreed with the local run.
#pragma once

#include <cstdio>

#include "apps/turfstorm/match_options.h"
#include "apps/turfstorm/match_services.h"

namespace runner {

// Without `services` (the bare runner) --remote-config and --progress are refused.
int RunMatchCommand(const MatchOptions& options, std::FILE* out, std::FILE* err, const MatchServices& services = {});

}  // namespace runner

// The match's command-line options, shared by `turfstorm match` and the bare
// runner turfstorm-match, so that both read a match the same way.
#pragma once

#include "apps/turfstorm/match_options.h"

namespace CLI {
class App;
}

namespace runner {

// Declares the options on `command`, writing into `m`; --quiet sets `quiet`.
void AddMatchOptions(CLI::App& command, MatchOptions& m, bool& quiet);

}  // namespace runner

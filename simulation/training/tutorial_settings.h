// The shipped tutorial's match settings on the authored content: its own
// game mode (no clock, no winning score, two bots), pitch and passive bot
// graph, as content/tutorial/README.md describes them.
#pragma once

#include "simulation/wire/runtime_config.h"

namespace ts {

// Names the tutorial's assets in `config`; seed, privacy and the on-fire
// multiplier stay as they are.
void ApplyTutorialSettings(RuntimeConfig& config);

}  // namespace ts

// The whole program's match services: the hosted tuning through the game's
// remote-tuning store and the saved profile's match progression.
#pragma once

#include "apps/turfstorm/match_services.h"

namespace runner {

MatchServices GameMatchServices();

}  // namespace runner

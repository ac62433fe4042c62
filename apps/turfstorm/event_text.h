// Events as one line of text each, for the event log of a headless match:
//   EventOnGoal(goalEntity=e3, ballEntity=e9, scorerEntity=e14)
// Entities print as e<index>, player slots as P<slot>, numbers as decimals,
// enumerations by name. The frame field is left out: the log gives the tick.
#pragma once

#include <string>
#include <string_view>

#include "platform/sim/events.h"
#include "simulation/state/enums.h"

namespace runner {

std::string DescribeEvent(const sim::EventBase& e);

// The names the summary and the log give badges and scoreboard counters.
std::string_view BadgeName(ts::EBadges badge);
std::string_view StatName(ts::EScoreboardStats stat);

}  // namespace runner

// The end of a headless match as the player reads it (text) and as tools
// read it (JSON): timeline, result, scoreboard, MVP, then the content
// digest, the final checksum and the ticks per second of the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/turfstorm/humans.h"
#include "apps/turfstorm/match_log.h"
#include "apps/turfstorm/match_options.h"
#include "apps/turfstorm/match_runner.h"

namespace runner {

struct RunReport {
  const MatchOptions& options;
  const Humans& humans;
  uint64_t digest = 0;
  const LocalRun& local;
  const PredictRun* predict = nullptr;  // null without --predict
  const MatchLog& log;
  const std::vector<std::string>* events = nullptr;  // the event log, for JSON
};

std::string SummaryText(const RunReport& report);
std::string SummaryJson(const RunReport& report);

}  // namespace runner

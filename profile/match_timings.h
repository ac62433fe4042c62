// The four timings of the game mode that remote tuning sets: the hosted
// values are seconds (doubles), the game mode's are fixed point.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/result.h"
#include "platform/sim/fp.h"
#include "simulation/match/game_mode.h"

namespace ts {

struct MatchTimings {
  sim::FP matchDuration;
  sim::FP roundEndDelay;
  sim::FP roundFinishedDelay;
  sim::FP matchWarmupTime;
  friend bool operator==(const MatchTimings&, const MatchTimings&) = default;
};

// What ApplyMatchTimings wrote, with the tuning version it came from.
struct AppliedMatchTimings {
  MatchTimings timings;
  std::string remoteConfigVersion;
  friend bool operator==(const AppliedMatchTimings&, const AppliedMatchTimings&) = default;
};

MatchTimings TimingsOf(const FootballGameMode& mode);
void WriteTimings(FootballGameMode& mode, const MatchTimings& timings);

// Seconds to the simulation's form the way every device does it: to a 32-bit
// float, then raw = trunc(float × 65536), computed exactly in double
// (120 s is raw 7864320). Saturates beyond the raw range.
sim::FP SecondsToFP(double seconds);
double FPToSeconds(sim::FP value);

// The simulation content folder: $TURFSTORM_CONTENT, else
// $TURFSTORM_SOURCE_DIR/content, else ./content.
std::filesystem::path ContentFolder();

// The timings of one game-mode file ("modes/football"), read through the
// content loader. The error names the file.
engine::Result<MatchTimings> ReadGameModeTimings(const std::filesystem::path& folder, std::string_view assetPath);

}  // namespace ts

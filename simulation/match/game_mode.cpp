#include "simulation/match/game_mode.h"

namespace ts {

void FootballGameMode::VisitFields(sim::FieldVisitor& v) {
  // Times run forwards: a negative one never comes (a clock that never
  // runs out, a human who never takes over). matchDuration 0 plays without
  // a clock and winScore 0 without a winning score, as the tutorial's mode
  // does with both (its exercises end it).
  constexpr sim::FPRule kTime{.min = sim::fp::Zero};
  v.Field("matchWarmupTime", matchWarmupTime, kTime);
  v.Field("matchStartDelay", matchStartDelay, kTime);
  v.Field("roundStartDelay", roundStartDelay, kTime);
  v.Field("roundEndDelay", roundEndDelay, kTime);
  v.Field("roundFinishedDelay", roundFinishedDelay, kTime);
  v.Field("matchEndDelay", matchEndDelay, kTime);
  v.Field("matchRestartDelay", matchRestartDelay);  // 0 or below: never
  v.Field("lateJoinDelay", lateJoinDelay, kTime);
  v.Field("lastBallGameTime", lastBallGameTime, kTime);
  v.Field("matchDuration", matchDuration, kTime);
  v.Field("winScore", winScore, {.min = 0});
  // Every bot is a character on a team: two teams of three seats.
  v.Field("numberOfBots", numberOfBots, {.min = 0, .max = 6});
  // The last chance's progress divides by it.
  v.Field("lastChanceWinControlTime", lastChanceWinControlTime, {.min = sim::FP::FromRaw(1)});
}

void RegisterGameModeAssets(sim::AssetRegistry& registry) {
  registry.RegisterAsset<GameMode>("GameMode");
  registry.RegisterAsset<FootballGameMode>("FootballGameMode");
}

}  // namespace ts

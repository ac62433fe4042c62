#include "simulation/match/game_mode.h"

namespace ts {

void FootballGameMode::VisitFields(sim::FieldVisitor& v) {
  v.Field("matchWarmupTime", matchWarmupTime);
  v.Field("matchStartDelay", matchStartDelay);
  v.Field("roundStartDelay", roundStartDelay);
  v.Field("roundEndDelay", roundEndDelay);
  v.Field("roundFinishedDelay", roundFinishedDelay);
  v.Field("matchEndDelay", matchEndDelay);
  v.Field("matchRestartDelay", matchRestartDelay);
  v.Field("lateJoinDelay", lateJoinDelay);
  v.Field("lastBallGameTime", lastBallGameTime);
  v.Field("matchDuration", matchDuration);
  v.Field("winScore", winScore);
  // Every bot is a character on a team: two teams of three seats.
  v.Field("numberOfBots", numberOfBots, {.min = 0, .max = 6});
  v.Field("lastChanceWinControlTime", lastChanceWinControlTime);
}

void RegisterGameModeAssets(sim::AssetRegistry& registry) {
  registry.RegisterAsset<GameMode>("GameMode");
  registry.RegisterAsset<FootballGameMode>("FootballGameMode");
}

}  // namespace ts

// GameMode: the authored asset that gives a match its rules' timings. The
// match settings name one, and it must be a FootballGameMode, the one kind
// every rule of the match reads. Times are fixed-point seconds. The asset is
// read, never written, by the simulation; before a match the device may
// overwrite four timings from remote tuning (through AssetDB::EditAsset).
#pragma once

#include <cstdint>

#include "platform/sim/asset.h"
#include "platform/sim/asset_registry.h"
#include "platform/sim/fp.h"
#include "platform/sim/frame.h"

namespace ts {

class GameMode : public sim::Asset {
 public:
  // Called when the match sets up its systems; nothing to do for football.
  virtual void InitializeSystems(sim::Frame&) const {}
  int32_t GetTeamCount() const { return 2; }
};

class FootballGameMode : public GameMode {
 public:
  sim::FP matchWarmupTime = sim::FP::FromInt(15);
  sim::FP matchStartDelay = sim::FP::FromInt(5);
  sim::FP roundStartDelay = sim::FP::FromInt(5);
  sim::FP roundEndDelay = sim::FP::FromInt(5);
  sim::FP roundFinishedDelay = sim::FP::FromInt(5);
  sim::FP matchEndDelay = sim::FP::FromInt(5);
  sim::FP matchRestartDelay = sim::FP::FromInt(10);  // 0 or less: never
  sim::FP lateJoinDelay = sim::FP::FromInt(3);
  sim::FP lastBallGameTime = sim::FP::FromInt(10);
  sim::FP matchDuration = sim::FP::FromInt(300);  // 0 or less: no clock
  int32_t winScore = 10;                            // 0 or less: no limit
  int32_t numberOfBots = 6;                         // characters created at match start
  sim::FP lastChanceWinControlTime = sim::FP::FromInt(3);

  void VisitFields(sim::FieldVisitor& v) override;
};

// The game-mode asset types, for the content loader.
void RegisterGameModeAssets(sim::AssetRegistry& registry);

}  // namespace ts

// RuntimeConfig: the match settings every device holds before the first
// tick, with its bot part AIRuntimeConfigData. Both travel as bit-stream
// records whose field order is a contract between devices: the wire order
// below, not the order the fields are declared in.
//
// Wire order of RuntimeConfig: Seed, Map, SimulationConfig (Serialize), then
// prototypeConfig, gameMode, badgesConfig, trainingMode, IsPrivateMatch,
// onFireScoreMultiplier, aiData (SerializeUserData). Wire order of
// AIRuntimeConfigData: BotNames, BlackboardInitializer, Config, Circuit,
// RankConfig, BotPersonalities. A whole record takes 833 + 64 n bits for n
// personalities.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/sim/asset_ref.h"
#include "platform/sim/bit_stream.h"
#include "platform/sim/fp.h"
#include "simulation/wire/wire_io.h"

namespace ts {

struct AIRuntimeConfigData {
  std::vector<sim::AssetRef> BotPersonalities;  // bot configurations drawn by weight
  sim::AssetRef BotNames = {};
  sim::AssetRef Config = {};  // the default bot configuration
  sim::AssetRef Circuit = {};  // the root of the bots' state machine
  sim::AssetRef BlackboardInitializer = {};
  sim::AssetRef RankConfig = {};

  void SerializeUserData(sim::BitWriter& w) const;
  void SerializeUserData(sim::BitReader& r);

  friend bool operator==(const AIRuntimeConfigData&, const AIRuntimeConfigData&) = default;
};

struct RuntimeConfig {
  // The buffer Copy goes through.
  static constexpr size_t kCopyCapacity = 8192;

  int32_t Seed = 0;  // of the frame random generator
  sim::AssetRef Map = {};
  sim::AssetRef SimulationConfig = {};
  sim::AssetRef prototypeConfig = {};
  sim::AssetRef gameMode = {};  // must name a FootballGameMode
  sim::AssetRef badgesConfig = {};
  sim::AssetRef trainingMode = {};  // empty: an ordinary match
  AIRuntimeConfigData aiData;
  bool IsPrivateMatch = false;
  sim::FP onFireScoreMultiplier = {};

  void Serialize(sim::BitWriter& w) const;
  void Serialize(sim::BitReader& r);
  void SerializeUserData(sim::BitWriter& w) const;
  void SerializeUserData(sim::BitReader& r);

  // The written bytes, or an error naming the capacity when the record does
  // not fit in `capacity` bytes.
  static WireResult<std::vector<uint8_t>> ToByteArray(const RuntimeConfig& config, size_t capacity);
  // A record read from the bytes, or an error; never a partial record.
  static WireResult<RuntimeConfig> FromByteArray(std::span<const uint8_t> bytes);
  // A deep copy through a buffer of kCopyCapacity bytes.
  static WireResult<RuntimeConfig> Copy(const RuntimeConfig& config);
  // "\nSeed: <seed>\nMap.Guid: <id>\nSimulationConfig.Guid: <id> "
  static std::string Dump(const RuntimeConfig& config);

  friend bool operator==(const RuntimeConfig&, const RuntimeConfig&) = default;
};

}  // namespace ts

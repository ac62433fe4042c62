/*
 * Writes and reads the match settings and their bot part through shared field lists, one template
 * serving both directions. Serialize puts the head fields first and SerializeUserData the rest,
 * ending with the bot part, which is written inline. ToByteArray and FromByteArray wrap this for
 * whole records, and Copy chains the two.
 */
#include "simulation/wire/runtime_config.h"

namespace ts {
namespace {

// Data is const when writing and mutable when reading. The personalities, the one part of varying
// length, come last, so the fields before them keep fixed bit offsets.
template <class Stream, class Data>
void AIFields(Stream& s, Data& d) {
  wire::Field(s, d.BotNames);
  wire::Field(s, d.BlackboardInitializer);
  wire::Field(s, d.Config);
  wire::Field(s, d.Circuit);
  wire::Field(s, d.RankConfig);
  wire::Field(s, d.BotPersonalities);
}

template <class Stream, class Config>
void HeadFields(Stream& s, Config& c) {
  wire::Field(s, c.Seed);
  wire::Field(s, c.Map);
  wire::Field(s, c.SimulationConfig);
}

template <class Stream, class Config>
void UserFields(Stream& s, Config& c) {
  wire::Field(s, c.prototypeConfig);
  wire::Field(s, c.gameMode);
  wire::Field(s, c.badgesConfig);
  wire::Field(s, c.trainingMode);
  // A bool takes one bit: this one is bit 416, after 32 + 6 x 64, and the fields after it no
  // longer start on byte boundaries.
  wire::Field(s, c.IsPrivateMatch);
  wire::Field(s, c.onFireScoreMultiplier);
  c.aiData.SerializeUserData(s);
}

}  // namespace

void AIRuntimeConfigData::SerializeUserData(sim::BitWriter& w) const { AIFields(w, *this); }
void AIRuntimeConfigData::SerializeUserData(sim::BitReader& r) { AIFields(r, *this); }

void RuntimeConfig::Serialize(sim::BitWriter& w) const {
  HeadFields(w, *this);
  SerializeUserData(w);
}
void RuntimeConfig::Serialize(sim::BitReader& r) {
  HeadFields(r, *this);
  SerializeUserData(r);
}
void RuntimeConfig::SerializeUserData(sim::BitWriter& w) const { UserFields(w, *this); }
void RuntimeConfig::SerializeUserData(sim::BitReader& r) { UserFields(r, *this); }

WireResult<std::vector<uint8_t>> RuntimeConfig::ToByteArray(const RuntimeConfig& config, size_t capacity) {
  return wire::ToBytes(config, capacity, "RuntimeConfig");
}

WireResult<RuntimeConfig> RuntimeConfig::FromByteArray(std::span<const uint8_t> bytes) {
  return wire::FromBytes<RuntimeConfig>(bytes, "RuntimeConfig");
}

WireResult<RuntimeConfig> RuntimeConfig::Copy(const RuntimeConfig& config) {
  // Copying fails where encoding does: 8192 bytes are 65536 bits, which hold the fixed 833 and at
  // most 1010 personalities of 64 bits.
  WireResult<std::vector<uint8_t>> bytes = ToByteArray(config, kCopyCapacity);
  if (!bytes.ok()) return WireResult<RuntimeConfig>::Failure(bytes.error);
  return FromByteArray(bytes.value);
}

std::string RuntimeConfig::Dump(const RuntimeConfig& config) {
  return "\nSeed: " + std::to_string(config.Seed) + "\nMap.Guid: " + std::to_string(config.Map.id) +
         "\nSimulationConfig.Guid: " + std::to_string(config.SimulationConfig.id) + " ";
}

}  // namespace ts

// Fuzzes the match settings' decoder, RuntimeConfig::FromByteArray, with the
// shared record properties (wire_record.h); a decoded record also survives
// Copy, the deep copy the match client and presets hand on.
#include <cstdint>
#include <optional>
#include <span>

#include "fuzz/fuzz_support.h"
#include "fuzz/wire_record.h"
#include "simulation/wire/runtime_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<ts::RuntimeConfig> config = fuzz::CheckByteArrayRecord<ts::RuntimeConfig>({data, size});
  if (!config) return 0;
  // A record carries no texts, so nothing is cut: it is its own bytes.
  const auto copy = ts::RuntimeConfig::Copy(*config);
  if (size <= ts::RuntimeConfig::kCopyCapacity)
    fuzz::Check(copy.ok() && copy.value == *config, "a decoded record copies equal");
  else
    fuzz::Check(!copy.ok(), "a record too large for the copy buffer fails to copy");
  return 0;
}

// ---------------------------------------------------------------- seeds

namespace {

std::vector<uint8_t> Bytes(const ts::RuntimeConfig& c) {
  return ts::RuntimeConfig::ToByteArray(c, ts::RuntimeConfig::kCopyCapacity).value;
}

ts::RuntimeConfig Full(size_t personalities) {
  ts::RuntimeConfig c;
  c.Seed = 2147383646;
  c.Map = {0x8000000000000001ull};
  c.SimulationConfig = {0x0123456789ABCDEFull};
  c.prototypeConfig = {3};
  c.gameMode = {0xFFFFFFFFFFFFFFFFull};
  c.badgesConfig = {5};
  c.IsPrivateMatch = true;
  c.onFireScoreMultiplier = sim::FP::FromInt(1);
  c.aiData.BotNames = {11};
  c.aiData.BlackboardInitializer = {12};
  c.aiData.Config = {13};
  c.aiData.Circuit = {14};
  c.aiData.RankConfig = {15};
  for (size_t i = 0; i < personalities; ++i) c.aiData.BotPersonalities.push_back({100 + i});
  return c;
}

// The bit where the personality count sits: 32 + 6 ids of 64, a flag, a number, 5 ids.
constexpr size_t kCountBit = 32 + 6 * 64 + 1 + 64 + 5 * 64;

std::vector<uint8_t> WithCount(std::vector<uint8_t> bytes, uint32_t count) {
  for (int i = 0; i < 32; ++i) {
    const size_t bit = kCountBit + static_cast<size_t>(i);
    const auto mask = static_cast<uint8_t>(1u << (bit % 8));
    bytes[bit / 8] = static_cast<uint8_t>(((count >> i) & 1) != 0 ? bytes[bit / 8] | mask : bytes[bit / 8] & ~mask);
  }
  return bytes;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  std::vector<uint8_t> truncated = Bytes(Full(3));
  truncated.resize(truncated.size() - 5);
  std::vector<uint8_t> trailing = Bytes(Full(1));
  trailing.push_back(0x01);
  return {
      {"seed-default", Bytes(ts::RuntimeConfig{})},
      {"seed-no-personalities", Bytes(Full(0))},
      {"seed-three-personalities", Bytes(Full(3))},
      {"seed-many-personalities", Bytes(Full(40))},
      {"hostile-truncated", truncated},
      {"hostile-trailing-byte", trailing},
      {"hostile-negative-count", WithCount(Bytes(Full(2)), 0xFFFFFFFFu)},
      {"hostile-count-past-end", WithCount(Bytes(Full(2)), 3)},
      {"hostile-huge-count", WithCount(Bytes(Full(0)), 0x7FFFFFFFu)},
      {"hostile-empty", {}},
  };
}

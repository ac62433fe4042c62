// Built with -ffp-contract=off (CMakeLists.txt): a fused multiply-add would
// round differently from the table's defined 32-bit steps.
#include "profile/level_config.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace ts {

namespace {

// One generation step in 32-bit float, as a 64-bit integer (saturated far
// beyond 32 bits, so that the check can see an overflow).
int64_t NextEntry(float multiplier, int64_t previous, int32_t increment) {
  const float v = std::ceil(multiplier * static_cast<float>(previous) + static_cast<float>(increment));
  const float tens = std::floor(v / 10.0f);
  if (!std::isfinite(tens)) return tens < 0 ? INT64_MIN / 2 : INT64_MAX / 2;
  constexpr float kLimit = 1e17f;  // well inside int64 after the factor 10
  return 10 * static_cast<int64_t>(std::clamp(tens, -kLimit, kLimit));
}

int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

int32_t Levels(const LevelConfig& c) { return std::clamp(c.maxLevel, 0, LevelConfig::kMaxLevels); }

}  // namespace

std::vector<int32_t> LevelConfig::GetRequiredXp() const {
  std::vector<int32_t> table(static_cast<size_t>(Levels(*this)));
  int64_t entry = baseXp;
  for (size_t i = 0; i < table.size(); ++i) {
    if (i > 0) entry = NextEntry(incrementMultiplier, table[i - 1], baseIncrement);
    table[i] = Saturate(entry);
  }
  return table;
}

int32_t LevelConfig::GetLevelFromExperience(int32_t experience) const {
  const std::vector<int32_t> table = GetRequiredXp();
  int64_t remainder = experience;
  for (size_t i = 0; i < table.size(); ++i) {
    remainder -= table[i];
    if (remainder < 0) return static_cast<int32_t>(i);
  }
  return static_cast<int32_t>(table.size());
}

int32_t LevelConfig::GetTotalExperienceToReachLevel(int32_t level) const {
  if (level <= 0) return 0;
  const std::vector<int32_t> table = GetRequiredXp();
  const size_t count = std::min(static_cast<size_t>(level), table.size());
  int64_t total = 0;
  for (size_t i = 0; i < count; ++i) total += table[i];
  return Saturate(total);
}

int32_t LevelConfig::GetExperienceInLevel(int32_t level) const {
  if (level < 0 || level >= Levels(*this)) return 0;
  return GetRequiredXp()[static_cast<size_t>(level)];
}

engine::Result<void> LevelConfig::OnLoaded() const {
  if (maxLevel < 1 || maxLevel > kMaxLevels)
    return engine::Error{"maxLevel " + std::to_string(maxLevel) + " is outside 1 to " + std::to_string(kMaxLevels)};
  if (!std::isfinite(incrementMultiplier)) return engine::Error{"incrementMultiplier is not a finite number"};
  int64_t entry = baseXp;
  int64_t total = 0;
  for (int32_t i = 0; i < maxLevel; ++i) {
    if (i > 0) entry = NextEntry(incrementMultiplier, entry, baseIncrement);
    total += entry;
    if (entry < INT32_MIN || entry > INT32_MAX)
      return engine::Error{"level " + std::to_string(i) + " needs " + std::to_string(entry) +
                           " experience, beyond 32 bits"};
    if (total < INT32_MIN || total > INT32_MAX)
      return engine::Error{"the experience to reach level " + std::to_string(i + 1) + " is " + std::to_string(total) +
                           ", beyond 32 bits"};
  }
  return {};
}

}  // namespace ts

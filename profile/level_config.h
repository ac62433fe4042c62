// LevelConfig: the level table, generated from four authored numbers
// ("Systems/LevelConfig"). Entry i is the experience that takes a player
// from level i to level i + 1; levels count from 0 up to maxLevel. The table
// is generated afresh for every query, in 32-bit floating point, so the
// numbers can change at any time:
//   entry 0 = baseXp;
//   entry i = 10 x floor(ceil(incrementMultiplier x entry(i-1) + baseIncrement) / 10).
// 500, 250, 1.1 gives 500, 800, 1130, 1490, 1880, ...
//
// Loading checks that maxLevel is 1 to kMaxLevels, that the multiplier is a
// finite number, and that every entry and every running total fits in
// 32 bits (computed in 64). A table changed in memory past those limits
// still gives defined answers: entries and totals saturate at the 32-bit
// limits.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/result.h"

namespace ts {

struct LevelConfig {
  static constexpr int32_t kMaxLevels = 100000;

  int32_t baseXp = 500;
  int32_t baseIncrement = 250;
  float incrementMultiplier = 1.1f;
  int32_t maxLevel = 50;

  std::vector<int32_t> GetRequiredXp() const;
  // The number of entries the experience covers: the first entry that takes
  // the remainder below 0 is the level; maxLevel when none does. Reaching a
  // running total exactly already counts as the next level.
  int32_t GetLevelFromExperience(int32_t experience) const;
  // The sum of the first `level` entries (level clamped to maxLevel); 0 for
  // a level of 0 or less.
  int32_t GetTotalExperienceToReachLevel(int32_t level) const;
  // Entry `level`; 0 outside 0 to maxLevel - 1.
  int32_t GetExperienceInLevel(int32_t level) const;

  engine::Result<void> OnLoaded() const;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("baseXp", self.baseXp);
    v("baseIncrement", self.baseIncrement);
    v("incrementMultiplier", self.incrementMultiplier);
    v("maxLevel", self.maxLevel);
  }
};

}  // namespace ts

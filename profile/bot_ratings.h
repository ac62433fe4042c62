// BotRatings: the ratings shown for bots, read at index RuntimeConfig.Seed +
// Bot.NameIndex, wrapping around, so that a bot shows the same rating on
// every device. It stands in for the bots' own rating asset until that
// exists.
#pragma once

#include <cstdint>
#include <vector>

namespace ts {

struct BotRatings {
  std::vector<int32_t> ratings = {800, 900, 1000, 1100, 1200};

  // 0 when there are no ratings.
  int32_t GetRating(int64_t index) const {
    if (ratings.empty()) return 0;
    const auto n = static_cast<int64_t>(ratings.size());
    return ratings[static_cast<size_t>((index % n + n) % n)];
  }
};

}  // namespace ts

// The ranks a rating is shown as ("Systems/RanksConfig"): the rating points
// per rank and the ranks, lowest first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/result.h"

namespace ts {

struct RankConfig {
  std::string displayName;
  std::string level;  // the rank's level label
  std::string icon;   // the sprite's path

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("displayName", self.displayName);
    v("level", self.level);
    v("icon", self.icon);
  }
};

struct RanksConfig {
  int32_t ratingIntervalPerRank = 500;
  std::vector<RankConfig> ranks = {RankConfig{"Rookie", "1", ""}};

  engine::Result<void> OnLoaded() const {
    if (ranks.empty()) return engine::Error{"ranks must hold at least one rank"};
    return {};
  }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("ratingIntervalPerRank", self.ratingIntervalPerRank);
    v("ranks", self.ranks);
  }
};

}  // namespace ts

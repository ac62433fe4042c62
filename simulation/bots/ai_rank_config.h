// AIRankConfig: the authored ratings that bots show. A bot's rating is the
// entry at RuntimeConfig.Seed + Bot.NameIndex, wrapped around the list, so
// one bot shows the same rating on every device of a match and the same name
// shows different ratings in different matches.
//   {"$type": "AIRankConfig", "ratings": [1000, 1200, 1400]}
// The list may not be empty.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sim/asset.h"

namespace ts {

class AIRankConfig : public sim::Asset {
 public:
  std::vector<int32_t> ratings;

  // The entry at the non-negative remainder of index by the number of
  // ratings (-1 is the last); 0 for an empty list.
  int32_t GetRating(int64_t index) const;
  // The rating of the bot named by `nameIndex` in a match of `seed`; the sum
  // is taken in 64 bits, so it never wraps.
  int32_t GetBotRating(int32_t seed, int32_t nameIndex) const {
    return GetRating(static_cast<int64_t>(seed) + nameIndex);
  }

  void VisitFields(sim::FieldVisitor& v) override;
};

}  // namespace ts

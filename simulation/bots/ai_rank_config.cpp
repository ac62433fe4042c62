/*
 * Picks a rating by wrapping the index around the authored list.
 */
#include "simulation/bots/ai_rank_config.h"

namespace ts {

int32_t AIRankConfig::GetRating(int64_t index) const {
  const auto count = static_cast<int64_t>(ratings.size());
  if (count == 0) return 0;
  int64_t i = index % count;
  // C++ remainders keep the dividend's sign: with three ratings, -1 % 3 is -1, which becomes 2.
  if (i < 0) i += count;
  return ratings[static_cast<size_t>(i)];
}

void AIRankConfig::VisitFields(sim::FieldVisitor& v) { v.Field("ratings", ratings, {.minCount = 1}); }

}  // namespace ts

// RatingConfig: the rating formula's numbers ("Systems/RatingConfig"). Remote
// tuning replaces ratingBase, the three weights, maxGoalDifference and the
// two match times in memory.
#pragma once

#include <cstdint>

namespace ts {

struct RatingConfig {
  int32_t ratingBase = 100;
  float expectedContributionBase = 0.33333334f;
  float maxExpectedContribution = 0.5f;
  float expectedWinBonusMultiplier = 1;
  float unexpectedWinBonusMultiplier = 2;
  float expectedLossPenalityMultiplier = 0;
  float unexpectedLossPenalityMultiplier = -1;
  float teamResultWeight = 1;
  float contributionWeight = 1;
  float goalWeight = 1;  // stored, used by no factor
  int32_t maxGoalDifference = 10;
  int32_t minMatchTime = 0;    // seconds
  int32_t maxMatchTime = 180;  // seconds

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("ratingBase", self.ratingBase);
    v("expectedContributionBase", self.expectedContributionBase);
    v("maxExpectedContribution", self.maxExpectedContribution);
    v("expectedWinBonusMultiplier", self.expectedWinBonusMultiplier);
    v("unexpectedWinBonusMultiplier", self.unexpectedWinBonusMultiplier);
    v("expectedLossPenalityMultiplier", self.expectedLossPenalityMultiplier);
    v("unexpectedLossPenalityMultiplier", self.unexpectedLossPenalityMultiplier);
    v("teamResultWeight", self.teamResultWeight);
    v("contributionWeight", self.contributionWeight);
    v("goalWeight", self.goalWeight);
    v("maxGoalDifference", self.maxGoalDifference);
    v("minMatchTime", self.minMatchTime);
    v("maxMatchTime", self.maxMatchTime);
  }
};

}  // namespace ts
